// The level files of content/levels/: one file per pattern position holding its five variations,
// read and checked once; a bad file stops the game with a message naming the file, the level and the field.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "state/level_catalogue.h"

namespace content {

// The shape of content/levels/: one file a pattern position, each with its variations.
inline constexpr int kPatternPositions = 20;
inline constexpr int kVariations = 5;

/// The level catalogue the files make, handed to the game's rules as a value.
constexpr state::LevelCatalogue levelCatalogue() { return {kPatternPositions, kVariations}; }

// Limits of a level file, far above what a level needs: past them a file is a mistake, and the
// scene it asks for would take minutes to build and tear down.
inline constexpr size_t kMaxLevelFileBytes = 256 * 1024;
inline constexpr size_t kMaxSegments = 100;  // in "approach" and in "after", each
inline constexpr size_t kMaxStations = 20;
inline constexpr size_t kMaxSignals = 20;
inline constexpr size_t kMaxScenery = 30;  // scenery entries of one level

/// A content author's mistake in a level file: the message names the file, the level and the field.
class LevelDataError : public std::runtime_error {
 public:
  explicit LevelDataError(const std::string& what) : std::runtime_error(what) {}
};

/// The goods train that stands across the line behind a signal and, once the player's train comes
/// within `trigger` metres of the crossing, leaves after `delay` seconds at `speed` m/s.
struct FreightSpec {
  float length = 60;
  float speed = 8;
  float delay = 10;
  float trigger = 180;
};

/// One piece of the route, in driving order.
struct Segment {
  enum class Kind { Straight, Curve, Reroute } kind = Kind::Straight;
  float length = 0;     // straight: metres
  float angle = 0;      // curve: degrees, positive to the left, negative to the right
  float radius = 0;     // curve: metres
  FreightSpec freight;  // reroute: the signal's goods train (the line ahead is closed until it has passed)
};

struct StationSpec {
  float at = 0;  // metres from the start of the route to the platform's start
  float length = 120;
  int side = 1;  // +1 right of the track, -1 left
};

/// A signal that stays red until the goods train crossing `gap` metres ahead has passed.
struct SignalSpec {
  float at = 0;
  float gap = 60;
  FreightSpec freight;
};

/// A stretch of scenery beside or along the line, placed by the level file.
struct ScenerySpec {
  enum class Kind { Forest, Field, Town, Bridge, Tunnel } kind = Kind::Forest;
  float at = 0;  // metres from the start of the route
  float length = 100;
  int side = 0;       // +1 right, -1 left, 0 both (forests, fields and towns)
  bool water = true;  // a bridge: over water, else over a dry valley
};

struct LevelSpec {
  int level = 0;
  std::vector<Segment> approach;  // start to the junction (or to the finish without one)
  std::vector<Segment> after;     // from the right branch of the junction to the finish
  std::vector<StationSpec> stations;
  std::vector<SignalSpec> signals;
  std::vector<ScenerySpec> scenery;
  std::optional<float> stopTutorial;  // the "StopTutorial" mark, metres from the start
  std::optional<float> turnHand;      // the "TurnHand" mark
  float timeLimit = 600;              // game seconds a driver needs at most (the autopilot's timeout)
};

/// The junction of a pattern position: the two pieces the lever swaps, named as the lever's arrays hold them.
struct JunctionSpec {
  struct Piece {
    std::string array;  // "StraightLane", "LeftLane" or "RightLane"
    int slot = 0;
  };
  Piece left;               // the piece further to the left: switched on by the lever below neutral
  Piece right;              // the piece further to the right: switched on above neutral
  bool leftIsRight = true;  // whether the left piece is the way to the finish (it starts switched off)
  bool leftFirst = false;   // each throw switches the left piece first, else the right one
  bool bothWays = true;     // false: the lever only throws left, a right throw changes nothing
};

struct PatternSpec {
  int pattern = 0;
  std::string file;               // the file's name, for messages
  std::string scenery = "round";  // "round", "pine" or "palm": the trees beside the line
  std::optional<JunctionSpec> junction;
  std::vector<LevelSpec> levels;  // the five variations, level p, p + 20, ..., p + 80
};

struct LevelSet {
  std::array<PatternSpec, kPatternPositions> patterns;
  /// The level `n` (one of the catalogue's).
  const LevelSpec& level(int n) const;
  const PatternSpec& patternOf(int n) const;
};

/// Reads and checks every pattern_NN.json in `dir`; throws LevelDataError at the first mistake.
LevelSet loadLevels(const std::filesystem::path& dir);
/// Reads and checks one file (its pattern position comes from its contents).
PatternSpec loadPatternFile(const std::filesystem::path& file);

/// The level set of content/levels/, read once per process.
const LevelSet& levels();

}  // namespace content
