// A digest of the state a run ends in: every object of the current scene (names, active flags, where
// each stands, bit for bit) and the game's clock. Two runs with the same digest ended the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace app {

/// Objects kept across scene loads (the ad manager and its like) are left out: they follow the ad
/// network, which a run does not record.
uint64_t sceneDigest(const engine::Engine& e);

/// Digests as hexadecimal words, one space apart: a run's trace, frame by frame, to lay beside the same
/// run's trace from another build (the first word that differs is the frame where the two parted).
std::string digestList(const std::vector<uint64_t>& digests);

}  // namespace app
