/*
 * Hands an address to an opener program run as a separate process. openUrl admits web addresses by
 * their prefix and other addresses through ownPage, then starts the program and notes its process
 * id in children(). reapOpeners later drops the ids of processes that have ended, so it has to be
 * called from time to time.
 */
#include "platform/window/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace window {

namespace {
std::vector<pid_t>& children() {
  static std::vector<pid_t> c;
  return c;
}

// One of the game's own pages: a plain file inside the pages' folder, reached without "..", so that an
// address can never make the opener show some other file of the machine.
bool ownPage(const std::string& url, const std::string& ownPages) {
  constexpr std::string_view kFile = "file://";
  if (ownPages.empty() || !url.starts_with(kFile) || !ownPages.starts_with(kFile)) return false;
  const std::string root = ownPages.substr(kFile.size());
  // Normalising first exposes a climb out of the folder: with root /g/pages, /g/pages/../x becomes
  // /g/x, whose relative path ../x is refused below.
  const std::filesystem::path file = std::filesystem::path(url.substr(kFile.size())).lexically_normal();
  const std::filesystem::path rel = file.lexically_relative(std::filesystem::path(root).lexically_normal());
  if (rel.empty() || *rel.begin() == "..") return false;
  std::error_code ec;
  // With an error code, a failed lookup answers false instead of throwing.
  return std::filesystem::is_regular_file(file, ec);
}
}  // namespace

bool openUrl(const std::string& url, std::string& error, const char* program, const std::string& ownPages) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (!web && !ownPage(url, ownPages)) {
    error = "'" + url + "' is not a web address (http or https)";
    return false;
  }
  if (url.find_first_of("\n\r") != std::string::npos || url.find('\0') != std::string::npos) {
    error = "the address has a line break in it";
    return false;
  }
  std::string prog = program, arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    // posix_spawnp returns its error number, so the text comes from rc, not errno.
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
                           // Zero means still running; a collected process or an error leaves the
                           // list.
                           return waitpid(p, &status, WNOHANG) != 0;
                         }),
          c.end());
}

}  // namespace window
