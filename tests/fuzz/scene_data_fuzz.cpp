// A scene file: any bytes either fail with SceneDataError or read as objects that then build.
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
  content::buildObjects(scene);
  return 0;
}
