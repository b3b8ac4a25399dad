#include "content/content.h"

#include <cstdlib>
#include <fstream>

namespace content {

std::filesystem::path contentDir() {
  if (const char* env = std::getenv("QUORVEL_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "content";
    if (std::filesystem::exists(beside / "menu.json")) return beside;
  }
  return QUORVEL_SOURCE_CONTENT_DIR;
}

void registerScenes(engine::Engine& e) {
  registerSplashScene(e);
  registerMainMenuScene(e);
  registerGameplayScene(e);
}

std::string firstScene() { return "Splash"; }

}  // namespace content
