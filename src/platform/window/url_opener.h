// Opens a web address with the desktop's opener: the program gets the address as one argument,
// never through a shell, so nothing in an address can run as a command.
#pragma once

#include <string>

namespace window {

/// Starts `program` (found on PATH) with `url` as its only argument. Only http and https addresses
/// are opened, and file:// addresses of existing files inside `ownPages` (a file:// folder: the game's
/// own pages); false with the reason otherwise or when the program cannot start.
bool openUrl(const std::string& url, std::string& error, const char* program = "xdg-open",
             const std::string& ownPages = "");

/// Collects openers that have finished, so none is left as a zombie.
void reapOpeners();

}  // namespace window
