// The four trains, built from generated meshes: the gameplay scene and the garage show the same models.
#pragma once

#include "platform/engine/engine.h"

namespace content {

inline constexpr int kTrainModels = 4;

/// The name the garage shows for train `index` (0 to 3).
const char* trainName(int index);

/// Builds the visible model of train `index` (0 to 3) under `parent`: locomotive body and cars.
engine::ObjectRef buildTrainModel(int index, engine::ObjectRef parent);

}  // namespace content
