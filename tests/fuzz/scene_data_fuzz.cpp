// A scene file: any bytes either fail with SceneDataError or read as objects that then build and wire
// (a wiring that finds no component to call fails with SceneDataError too).
#include "content/scene_data.h"
#include "fuzz_input.h"
#include "platform/engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  content::SceneData scene;
  try {
    scene = content::loadSceneData(fuzz::inputFile(data, size, "scene.json"));
  } catch (const content::SceneDataError&) {
    return 0;
  }
  engine::Engine e;
  const auto roots = content::buildObjects(e, scene);
  try {
    content::wire(scene, roots);
  } catch (const content::SceneDataError&) {
  }
  return 0;
}
