#include "platform/engine/content_folder.h"

#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

fs::path resolveContentDir(const std::optional<std::string>& cliContentDir) {
  if (cliContentDir && !cliContentDir->empty()) return fs::path(*cliContentDir);
  if (const char* env = std::getenv("QUORVEL_CONTENT_DIR"); env && *env) return fs::path(env);
  // An installed game carries its data beside the binary; /proc is absent where this does not apply.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "content";
    if (fs::is_directory(beside, ec)) return beside;
  }
  return {};
}

}  // namespace engine
