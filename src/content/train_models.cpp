// A train file holds one object, the model, named as the garage shows it: a locomotive named "Locomotive" centred on
// the model's origin (forward is +z, y up, rails at y = 0) and its cars "Car1", "Car2", ... at z = -spacing × k, so the
// gameplay scene can put a rail car component on each. The light switches show the objects named "Lights" and
// "CabinLights". Parts are "box", "cylinder", "sphere" and "cone" meshes (see MeshRenderer).
#include "content/train_models.h"

#include <map>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/scene_data.h"
#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace content {

namespace {

std::string trainFile(int index) { return "trains/train_" + std::to_string(index + 1) + ".json"; }

void checkModel(const SceneData& d) {
  auto fail = [&](const std::string& what) { throw SceneDataError(d.file + ": " + what); };
  if (d.objects.size() != 1) fail("objects: should hold exactly one object, the train's model");
  const ObjectSpec& model = d.objects.front();
  bool loco = false;
  int cars = 0;
  for (const ObjectSpec& c : model.children) {
    if (c.name == "Locomotive") loco = true;
    if (!c.name.starts_with("Car")) continue;
    if (c.name != "Car" + std::to_string(cars + 1))
      fail("object \"" + model.name + "/" + c.name + "\": cars should be named Car1, Car2, ... in order");
    if (!c.transform || c.transform->position.z >= 0)
      fail("object \"" + model.name + "/" + c.name +
           "\": transform.position: a car stands behind the locomotive (z < 0)");
    ++cars;
  }
  if (!loco) fail("object \"" + model.name + "\": children: no \"Locomotive\"");
}

std::vector<SceneData> readTrains(const std::filesystem::path& dir) {
  std::vector<SceneData> trains;
  for (int i = 0; i < state::kTrainCount; ++i) {
    trains.push_back(loadSceneData(dir / trainFile(i)));
    checkModel(trains.back());
    for (int k = 0; k < i; ++k)
      if (trains[size_t(k)].objects.front().name == trains.back().objects.front().name)
        throw SceneDataError(trains.back().file + ": object \"" + trains.back().objects.front().name +
                             "\": the name of train " + std::to_string(k + 1) + " too");
  }
  if (std::filesystem::exists(dir / trainFile(state::kTrainCount)))
    throw SceneDataError((dir / trainFile(state::kTrainCount)).string() + ": there are " +
                         std::to_string(state::kTrainCount) + " trains; this file would be one more");
  return trains;
}

// The trains of each content folder, read when first needed or checked (on the main thread, like every
// scene build, so without a lock).
std::map<std::filesystem::path, std::vector<SceneData>> g_trains;

}  // namespace

void checkTrainModels() {
  const std::filesystem::path dir = contentDir();
  std::vector<SceneData> trains = readTrains(dir);
  g_trains[dir] = std::move(trains);
}

namespace {
const ObjectSpec& model(int index) {
  engine::require(index >= 0 && index < state::kTrainCount, "no such train model");
  const std::filesystem::path dir = contentDir();
  auto it = g_trains.find(dir);
  if (it == g_trains.end()) it = g_trains.emplace(dir, readTrains(dir)).first;
  return it->second[size_t(index)].objects.front();  // map entries stay where they are
}
}  // namespace

std::string trainName(int index) { return model(index).name; }

engine::ObjectRef buildTrainModel(engine::Engine& e, int index, engine::ObjectRef parent) {
  return buildObject(e, model(index), parent);
}

}  // namespace content
