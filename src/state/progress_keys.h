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
/// Device preferences of who plays: the language's two-letter code packed as 256 * first + second
/// (absent: the system's language), the text size (0 small, 1 normal, 2 large), the driving panel
/// mirrored for the left hand, reduced motion (absent: as the system asks) and captions of sound cues
/// (absent: on while the sound is off).
inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kTextSize = "TextSize";
inline constexpr const char* kLeftHanded = "LeftHanded";
inline constexpr const char* kReducedMotion = "ReducedMotion";
inline constexpr const char* kCaptions = "Captions";
/// A device preference: the ghost of the level's best run drives beside the train (absent: off).
inline constexpr const char* kGhost = "Ghost";
/// The trains of the game, the one count of them: the store keeps an owned-train key for each (playerKey)
/// and CurrentPlayer names one; the shop's prices, the garage's carousel and the train files follow it.
inline constexpr int kTrainCount = 4;

/// The owned-train key of a zero-based train index: "Player1" for index 0.
inline std::string playerKey(int trainIndex) { return "Player" + std::to_string(trainIndex + 1); }

/// Shorthands on an engine's store.
inline int32_t read(engine::Engine& e, const char* key) { return e.store().read(key); }
inline void write(engine::Engine& e, const char* key, int32_t v) { e.store().write(key, v); }
inline bool has(engine::Engine& e, const char* key) { return e.store().has(key); }

/// Shorthands on an engine's preferences store.
inline int32_t readPreference(engine::Engine& e, const char* key) { return e.preferences().read(key); }
inline void writePreference(engine::Engine& e, const char* key, int32_t v) { e.preferences().write(key, v); }
inline bool hasPreference(engine::Engine& e, const char* key) { return e.preferences().has(key); }

/// Vibration is on until the player turns it off.
inline bool vibrationOn(engine::Engine& e) {
  return !hasPreference(e, kVibration) || readPreference(e, kVibration) != 0;
}

/// The language the player chose, as its code; empty when none was chosen.
inline std::string chosenLanguage(engine::Engine& e) {
  if (!hasPreference(e, kLanguage)) return {};
  const int32_t v = readPreference(e, kLanguage);
  const char a = static_cast<char>((v >> 8) & 0xFF), b = static_cast<char>(v & 0xFF);
  if (a < 'a' || a > 'z' || b < 'a' || b > 'z') return {};
  return {a, b};
}
inline void chooseLanguage(engine::Engine& e, const std::string& code) {
  if (code.size() == 2) writePreference(e, kLanguage, (int32_t(code[0]) << 8) | int32_t(code[1]));
}

enum class TextSize { Small = 0, Normal = 1, Large = 2 };
/// How much taller than normal each size draws the texts.
inline constexpr float kTextScales[] = {0.85f, 1.0f, 1.2f};
inline TextSize textSize(engine::Engine& e) {
  const int32_t v = hasPreference(e, kTextSize) ? readPreference(e, kTextSize) : 1;
  return v == 0 ? TextSize::Small : v == 2 ? TextSize::Large : TextSize::Normal;
}
inline float textScale(engine::Engine& e) { return kTextScales[static_cast<int>(textSize(e))]; }

inline bool leftHanded(engine::Engine& e) {
  return hasPreference(e, kLeftHanded) && readPreference(e, kLeftHanded) != 0;
}
/// Reduced motion as the player set it, else as the system asks (the page's prefers-reduced-motion).
inline bool reducedMotion(engine::Engine& e) {
  return hasPreference(e, kReducedMotion) ? readPreference(e, kReducedMotion) != 0 : e.app().prefersReducedMotion;
}
/// Captions as the player set them, else on exactly while the sound is off.
inline bool captionsOn(engine::Engine& e) {
  if (hasPreference(e, kCaptions)) return readPreference(e, kCaptions) != 0;
  return e.store().has(kSound) && e.store().read(kSound) == 0;
}

inline bool ghostOn(engine::Engine& e) { return hasPreference(e, kGhost) && readPreference(e, kGhost) != 0; }

/// One player operation on the progress store: its writes are kept together or not at all.
using Operation = engine::StoreOperation;
inline engine::Store& progress(engine::Engine& e) { return e.store(); }

/// a + b held within the 32-bit range: balances and level numbers saturate instead of wrapping.
inline int32_t saturatingAdd(int32_t a, int64_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

}  // namespace state
