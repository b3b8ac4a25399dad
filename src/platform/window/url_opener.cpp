/*
 * Starts an opener process for a web address and keeps its pid in a list shared by both functions.
 * openUrl adds to the list and returns without waiting; reapOpeners drops the finished ones, so it
 * has to be called from time to time.
 */
#include "platform/window/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern char** environ;

namespace window {

namespace {
std::vector<pid_t>& children() {
  static std::vector<pid_t> c;
  return c;
}
}  // namespace

bool openUrl(const std::string& url, std::string& error, const char* program) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web) {
    error = "'" + url + "' is not a web address (http or https)";
    return false;
  }
  if (url.find_first_of("\n\r") != std::string::npos || url.find('\0') != std::string::npos) {
    error = "the address has a line break in it";
    return false;
  }
  // argv takes writable char pointers, so both strings are copied first.
  std::string prog = program, arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so errno is not consulted.
    error = std::string("cannot start ") + program + ": " + std::strerror(rc);
    return false;
  }
  children().push_back(pid);
  return true;
}

void reapOpeners() {
  auto& c = children();
  c.erase(std::remove_if(c.begin(), c.end(),
                         [](pid_t p) {
                           int status = 0;
                           // WNOHANG gives 0 for a child still running, which keeps its entry.
                           return waitpid(p, &status, WNOHANG) != 0;
                         }),
          c.end());
}

}  // namespace window
