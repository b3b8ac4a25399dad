// How a finished run is judged: the four things a driver is marked on, the par time of a level and how
// many of them earn how many stars. The numbers come from content/stars.json; the judging is here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Strings;
}

namespace gameplay {

/// The marks of a run, in the order the complete panel lists them.
enum class StarMark : uint8_t { Stations, Horn, Smooth, Par };
inline constexpr size_t kStarMarks = 4;

struct StarRules {
  /// What each mark is worth and the string keys of what the panel says when it was earned or missed.
  struct Mark {
    int points = 1;
    std::string earned;
    std::string missed;
  };
  std::array<Mark, kStarMarks> marks;
  float stopKmh = 1;             // at or below this the train stands
  float hornWindowMetres = 300;  // the horn counts for a crossing when sounded this far before it
  float emergencyKmh = 20;       // engine off or brakes on above this is an emergency stop
  float parKmh = 60;             // the average speed of a good run over the line
  float parStationSeconds = 15;  // added to the par per station
  float parSignalSeconds = 10;   // and per signal
  /// Points needed for 1, 2 and 3 stars (from low to high; the first is 0).
  std::array<int, 3> starsAt{0, 2, 4};
};

/// What a run did, as the judge saw it.
struct RunFacts {
  int stations = 0;         // stations on the line
  int stationsStopped = 0;  // of them, where the train stood within the platform
  int crossings = 0;        // level crossings on the line
  int crossingsHorned = 0;  // of them, with the horn sounded on the approach
  int emergencyStops = 0;
  float lineMetres = 0;  // start to finish
  int signals = 0;
  int64_t drivenMs = 0;  // from the first move to the finish line
};

struct StarResult {
  int stars = 0;  // 1 to 3 for a finished run
  int points = 0;
  std::array<bool, kStarMarks> earned{};
  int64_t parMs = 0;
};

/// The par time of a line, in milliseconds.
int64_t parMs(const StarRules& rules, float lineMetres, int stations, int signals);
/// Judges a finished run.
StarResult judgeRun(const StarRules& rules, const RunFacts& facts);
/// The panel's lines in the language of `texts`: one per mark, "+ earned" or "- missed".
std::vector<std::string> starNotes(const StarRules& rules, const StarResult& result, const engine::Strings& texts);

}  // namespace gameplay
