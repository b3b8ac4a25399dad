// The trains, one scene file each in content/trains/ (train_1.json for train 0, ...): the gameplay scene
// and the garage build the same models from them.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace content {

/// Checks every train file of the content folder in force; throws SceneDataError naming the file and field.
void checkTrainModels();

/// The name the garage shows for train `index`: its model's name.
std::string trainName(int index);

/// Builds the visible model of train `index` (0 to state::kTrainCount - 1) under `parent`: locomotive and cars.
engine::ObjectRef buildTrainModel(engine::Engine& e, int index, engine::ObjectRef parent);

}  // namespace content
