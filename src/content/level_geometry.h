// The shapes of the levels: routes, track pieces, zones and signals worked out from the level files.
// The gameplay scene builds objects from these; the autopilot reads the same route to drive it.
// Track is laid with the rail kit's pen (platform/rail/track_builder.h), and every angle here is the pen's:
// radians about +y, heading 0 along +z, positive turning right (toward +x). The level files' curve
// angles (degrees, positive to the left) are turned into that once, where a curve is laid.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/level_data.h"
#include "platform/engine/math.h"

namespace content {

// Sizes of the fixed parts of a route, in metres.
inline constexpr float kStartOffset = 70;     // the start pose stands this far along the route (room for the cars)
inline constexpr float kFinishRun = 60;       // the finish zone starts this far before the buffer at the end
inline constexpr float kRerouteLength = 100;  // a reroute: the bypass beside the closed line
inline constexpr float kRerouteShift = 5;     // the bypass lies this far left of the closed line
inline constexpr float kClosedLine = 160;     // the closed line runs on past the crossing to its buffer
inline constexpr float kClosedShift = 6;      // and veers this far right of where the bypass leaves
inline constexpr float kJunctionEntry = 30;   // straight piece before the switch, holding the turn mark
inline constexpr float kJunctionBranch = 80;  // each branch of a switch
inline constexpr float kBranchSpread = 12;    // lateral distance of a side branch at its end
inline constexpr float kDeadEnd = 70;         // the wrong branch runs on this far to its buffer
inline constexpr float kMinRadius = 150;
inline constexpr float kTopSpeedMs = 120.f / 3.6f;  // the top of the maximum-speed slider

// The lever's piece arrays: how many slots each holds.
inline constexpr int kStraightLanes = 15;
inline constexpr int kLeftLanes = 8;
inline constexpr int kRightLanes = 9;
/// Slots of "StraightLane", "LeftLane" or "RightLane"; 0 for any other name.
int laneArraySize(const std::string& array);

/// Nominal marks along a level's route, for the checks of the level files.
struct RouteMarks {
  float length = 0;
  float junctionStart = 0, junctionEnd = 0, turnTrain = 0;
  std::vector<std::pair<float, float>> reroutes;
};
RouteMarks routeMarks(const LevelSpec& level, bool hasJunction);

/// A point and a heading on the ground; heading 0 faces +z, positive turns toward +x (right).
struct Pose {
  engine::Vec3 pos{0, 0, 0};
  float heading = 0;  // radians, as the rail kit's pen
  engine::Vec3 forward() const;
  engine::Vec3 right() const;
  engine::Quat rotation() const;
};

struct PieceLayout {
  std::string name;
  std::vector<engine::Vec3> points;
  std::vector<int> next, previous;  // indices into the same list
  bool active = true;
};

struct ZoneLayout {
  std::string name, tag;
  Pose pose;
  engine::Vec3 size{8, 6, 10};
  float s = 0;  // where it starts along the route (zones on the route)
};

struct SignalLayout {
  float s = 0;              // the signal's place along the route
  Pose post;                // beside the track, facing the driver
  engine::Vec3 crossing{};  // where the goods train stands across the line
  engine::Vec3 crossDir{};  // the way it leaves
  engine::Vec3 zone{};      // the signal's zone on the goods line, clear of the running line
  FreightSpec freight;
  int trafficPiece = -1, leftPiece = -1;  // a reroute's closed line and bypass
};

struct StationLayout {
  float s0 = 0, s1 = 0;
  Pose mid;
  float length = 0;
  int side = 1;
};

/// One level's own objects (the junction's pieces are the pattern's: see SiteLayout).
struct LevelLayout {
  int level = 0;
  Pose start;
  std::vector<engine::Vec3> route;  // the way to the finish, start to end
  std::vector<float> routeS;        // distance along `route` of each point
  float length = 0;
  std::vector<PieceLayout> pieces;
  int approachLast = -1;  // the piece that leads into the junction
  int afterFirst = -1;    // the piece that leaves the junction's right branch
  std::vector<ZoneLayout> zones;
  std::vector<SignalLayout> signals;
  std::vector<StationLayout> stations;
  std::vector<Pose> buffers;
  std::vector<Pose> trees;
  float junctionStart = -1, switchAt = -1, junctionEnd = -1;  // along the route; -1 without a junction
  float stopTutorial = -1, turnHand = -1;
  float finishAt = 0;
  float timeLimit = 600;

  /// The route point `s` metres along, and the direction of travel there.
  Pose at(float s) const;
  /// The distance along the route of the point nearest to `p`, searched near `hint`.
  float progress(const engine::Vec3& p, float hint) const;
};

/// The junction of a pattern position, shared by its five levels.
struct SiteLayout {
  PieceLayout entry, left, right;  // left/right: the lever's two pieces
  bool leftIsRight = true;
  ZoneLayout turnTrain, deadEnd;
  Pose buffer;
};

/// The junction sits at the origin facing +z; every level of the pattern runs into it.
SiteLayout buildSite(const JunctionSpec& junction);
LevelLayout buildLayout(const PatternSpec& pattern, const LevelSpec& level);

/// The layout of level `n` (1 to 100) of the shipped level files, worked out once per process.
const LevelLayout& layoutOf(int n);

}  // namespace content
