// The command line of the quorvel binary.
#pragma once

namespace app {

/// Parses the arguments and runs what they ask for; returns the process exit code.
int runCli(int argc, char** argv);

}  // namespace app
