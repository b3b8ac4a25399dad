// The progress keys: everything the game remembers between scenes and launches.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/engine.h"

namespace state {

inline constexpr const char* kLevelNumber = "levelNumber";
inline constexpr const char* kLevelPlayed = "LevelPlayed";
inline constexpr const char* kCoins = "coin_collect";
inline constexpr const char* kCurrentPlayer = "CurrentPlayer";
inline constexpr const char* kSound = "Sound";
/// A device preference, kept in the preferences store (earlier builds kept it with the progress):
/// 0 once the player turned vibration off.
inline constexpr const char* kVibration = "Vibration";
/// The trains of the game, the one count of them: the store keeps an owned-train key for each (playerKey)
/// and CurrentPlayer names one; the shop's prices, the garage's carousel and the train files follow it.
inline constexpr int kTrainCount = 4;

/// The owned-train key of a zero-based train index: "Player1" for index 0.
inline std::string playerKey(int trainIndex) { return "Player" + std::to_string(trainIndex + 1); }

/// Shorthands on the current engine's store.
inline int32_t read(const char* key) { return engine::engine().store().read(key); }
inline void write(const char* key, int32_t v) { engine::engine().store().write(key, v); }
inline bool has(const char* key) { return engine::engine().store().has(key); }

/// Shorthands on the current engine's preferences store.
inline int32_t readPreference(const char* key) { return engine::engine().preferences().read(key); }
inline void writePreference(const char* key, int32_t v) { engine::engine().preferences().write(key, v); }
inline bool hasPreference(const char* key) { return engine::engine().preferences().has(key); }

/// Vibration is on until the player turns it off.
inline bool vibrationOn() { return !hasPreference(kVibration) || readPreference(kVibration) != 0; }

/// One player operation on the progress store: its writes are kept together or not at all.
using Operation = engine::StoreOperation;
inline engine::Store& progress() { return engine::engine().store(); }

/// a + b held within the 32-bit range: balances and level numbers saturate instead of wrapping.
inline int32_t saturatingAdd(int32_t a, int64_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

}  // namespace state
