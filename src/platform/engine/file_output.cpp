/*
 * Writes a byte string in place or through a temporary sibling, both using one loop that returns
 * an errno value for the caller to throw once the descriptor is closed.
 */
#include "platform/engine/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

[[noreturn]] void failed(const std::filesystem::path& path, int err) {
  throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(err));
}

// Every byte through write(2), then the disk's own flush where the file has one.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so it is reported as EIO instead of being retried
    // without end.
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;  // devices and pipes cannot sync
  return 0;
}

}  // namespace

void writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  struct stat st {};
  // A failed stat, as for a new file, leaves this false and takes the rename route below.
  const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  if (special) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) failed(path, errno);
    const int err = writeAll(fd, bytes);
    if (::close(fd) != 0 && err == 0) failed(path, errno);
    if (err) failed(path, err);
    return;
  }
  std::filesystem::path partial = path;
  partial += ".partial-" + std::to_string(::getpid());
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) failed(path, errno);
  int err = writeAll(fd, bytes);
  if (::close(fd) != 0 && err == 0) err = errno;
  // Renaming only after a clean flush and close keeps the old content at the path if an earlier
  // step fails.
  if (err == 0 && ::rename(partial.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(partial.c_str());
    failed(path, err);
  }
}

}  // namespace engine
