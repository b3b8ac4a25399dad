// The desktop's best runs: one file a level in the data folder, written beside its place, synced and
// renamed into it, then the folder synced, so that a stop at any moment leaves the old file or the new.
#include "app/best_run_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/engine/file_output.h"

namespace app {

namespace {
std::filesystem::path folderOf(const std::filesystem::path& dataDir) { return dataDir / "best-runs"; }
std::filesystem::path fileOf(const std::filesystem::path& dataDir, int level) {
  return folderOf(dataDir) / ("level-" + std::to_string(level) + ".qbest");
}
}  // namespace

std::optional<std::string> readBestRun(const std::filesystem::path& dataDir, int level) {
  const std::filesystem::path file = fileOf(dataDir, level);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  std::string bytes(ec ? 0 : size, '\0');
  if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    throw std::runtime_error("cannot read " + file.string());
  return bytes;
}

void keepBestRun(const std::filesystem::path& dataDir, int level, const std::string& bytes) {
  const std::filesystem::path dir = folderOf(dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw std::runtime_error("cannot make " + dir.string() + ": " + ec.message());
  engine::writeWholeFile(fileOf(dataDir, level), bytes);
  // The rename lasts once the folder is on the disk too.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + dir.string() + ": " + std::strerror(errno));
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0 && err != EINVAL) throw std::runtime_error("cannot sync " + dir.string() + ": " + std::strerror(err));
}

}  // namespace app
