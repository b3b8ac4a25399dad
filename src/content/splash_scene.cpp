// Placeholder until the scene's builder lands: an empty scene under its name.
#include "content/content.h"

namespace content {

void registerSplashScene(engine::Engine& e) {
  e.addScene({"Splash"}, [](engine::SceneBuild& b) { b.step([] { engine::engine().createObject("Splash placeholder"); }); });
}

}  // namespace content
