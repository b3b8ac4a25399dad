// The run's judge in the gameplay scene and the complete panel's stars (content/ui/gameplay_hud.json),
// kept beside the scene's builder so the panel's layout and the judge's rules are checked at launch.
#pragma once

#include "platform/engine/component.h"
#include "platform/rail/locomotive.h"

namespace content {

/// Checks the star rules and the panel's objects; a mistake stops the launch naming the file.
void checkStarPanel();
/// Adds the judge to `systems`, watching `train`, with the lamps and notes under `canvas`.
void addRunJudge(engine::ObjectRef systems, engine::ObjectRef canvas, rail::Locomotive& train);

}  // namespace content
