#include "content/content.h"

#include "content/environments.h"
#include "content/train_models.h"
#include "platform/engine/engine.h"

namespace content {

namespace {
// Until a launch names one, the source tree's: tests and tools read the shipped files.
std::filesystem::path& chosenDir() {
  static std::filesystem::path dir = QUORVEL_SOURCE_CONTENT_DIR;
  return dir;
}
}  // namespace

std::filesystem::path contentDir() { return chosenDir(); }

void setContentDir(const std::filesystem::path& dir) {
  if (!dir.empty()) chosenDir() = dir;
}

void registerScenes(engine::Engine& e) {
  // A bad train or environments file stops the launch before a scene half-builds.
  checkTrainModels();
  environments();
  registerSplashScene(e);
  registerMainMenuScene(e);
  registerGameplayScene(e);
}

std::string firstScene() { return "Splash"; }

}  // namespace content
