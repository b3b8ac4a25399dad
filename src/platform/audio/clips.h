// Sounds synthesised in code by name: horn, bell, engine hum, station chime, fail and complete jingles,
// rain and thunder, a crash, rail clatter, UI clicks, an arrival chime and the menu's music. Plain
// sample data, no sound device here, so the clips can be checked in tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

inline constexpr int kSampleRate = 22050;

/// Mono 16-bit samples of the clip `name`; `known` tells whether the name is one of ours
/// (an unknown name gets a short soft beep so the sound is noticed, not silently lost).
std::vector<int16_t> synthesize(std::string_view name, bool* known = nullptr);

/// Length of the clip in seconds (the thunder clip's rumble starts at 0; the lightning flash keys on it).
double clipSeconds(std::string_view name);

/// Clips that are made to loop seamlessly (hums and weather).
bool loopsNaturally(std::string_view name);

}  // namespace audio
