// Placeholder until the scene's builder lands: an empty scene under its name.
#include "content/content.h"

namespace content {

void registerGameplayScene(engine::Engine& e) {
  e.addScene({"GamePlay", "Gameplay"}, [](engine::SceneBuild& b) { b.step([] { engine::engine().createObject("GamePlay placeholder"); }); });
}

}  // namespace content
