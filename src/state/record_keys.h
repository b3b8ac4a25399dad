// The records store's keys: a level's best stars and best time. Kept apart from progress, which holds
// exactly the keys of the game's rules; the records are the player's own bests.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/engine.h"

namespace state {

inline std::string starsKey(int level) { return "level." + std::to_string(level) + ".stars"; }
inline std::string bestMsKey(int level) { return "level." + std::to_string(level) + ".best_ms"; }

inline engine::Store& records(engine::Engine& e) { return e.records(); }

/// A level's best so far: 0 stars and 0 ms when it was never finished.
struct LevelBest {
  int32_t stars = 0;
  int32_t bestMs = 0;
};
inline LevelBest levelBest(engine::Engine& e, int level) {
  engine::Store& r = records(e);
  return {r.read(starsKey(level)), r.read(bestMsKey(level))};
}

/// Keeps a finished run where it beats the best (more stars, or a shorter time), both in one change.
/// True when something new was kept.
inline bool keepBest(engine::Engine& e, int level, int32_t stars, int64_t ms) {
  const LevelBest old = levelBest(e, level);
  const int32_t time =
      static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(ms, 1), std::numeric_limits<int32_t>::max()));
  const bool moreStars = stars > old.stars;
  const bool faster = old.bestMs <= 0 || time < old.bestMs;
  if (!moreStars && !faster) return false;
  engine::Store& r = records(e);
  const engine::StoreOperation op(r);
  if (moreStars) r.write(starsKey(level), stars);
  if (faster) r.write(bestMsKey(level), time);
  return true;
}

}  // namespace state
