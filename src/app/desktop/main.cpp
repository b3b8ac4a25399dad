// The quorvel binary: parses the command line and runs the game, headless or in a window.
#include "app/desktop/cli.h"

int main(int argc, char** argv) { return app::runCli(argc, argv); }
