// Placeholder until the scene's builder lands: an empty scene under its name.
#include "content/content.h"

namespace content {

void registerMainMenuScene(engine::Engine& e) {
  e.addScene({"MainMenu"}, [](engine::SceneBuild& b) { b.step([] { engine::engine().createObject("MainMenu placeholder"); }); });
}

}  // namespace content
