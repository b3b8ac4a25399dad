// What lies ahead on a level's way to the finish: where the train is along it and how far it is to the
// next station, the next signal and the finish. One sits on each level object, so the live one is the
// level being played.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class RouteGuide final : public engine::Behaviour<RouteGuide> {
 public:
  static void describe(engine::ClassBuilder<RouteGuide>& c);

  struct Station {
    float s0 = 0, s1 = 0;  // platform start and end along the way
  };
  struct Signal {
    float s = 0;
    engine::ObjectRef red;  // the red lamp: lit while the signal holds the train
  };

  // The way to the finish as a polyline on the ground, with the distance along it of every point.
  std::vector<engine::Vec3> route;
  std::vector<float> routeS;
  std::vector<Station> stations;
  std::vector<Signal> signals;
  float finishAt = 0;
  engine::ObjectRef train;

  /// The train's place along the way, as last measured (each frame).
  float trainS() const { return s_; }
  /// Metres to the next platform's start (0 while the train is at it); none past the last.
  std::optional<float> toStation() const;
  /// The next signal ahead: its distance and whether it shows red; none past the last.
  struct Ahead {
    float metres;
    bool red;
  };
  std::optional<Ahead> toSignal() const;
  /// Metres to the finish zone (0 in it).
  float toFinish() const;

  /// Where a point lies along the way: the distance of its nearest point of the polyline.
  float along(const engine::Vec3& p) const;
  /// The point of the way `s` metres along it (clamped to its ends).
  engine::Vec3 pointAt(float s) const;

  void onStart() override;
  void onUpdate() override;

 private:
  float s_ = 0;
  // The train's place is asked for in fixed steps and frames alike, mostly from where it stood the last
  // time: the last answer is kept with the point and the way it was found on.
  struct Found {
    engine::Vec3 p{0};
    const engine::Vec3* route = nullptr;
    size_t points = 0;
    float s = 0;
    size_t segment = 0;  // the segment it lay on: the next search starts its bound there
  };
  mutable std::optional<Found> last_;
  // The way's segments in runs of a few, each with the box round its points: a search passes over a run
  // whose box lies clearly further than the nearest point found. Worked out again when the way is
  // another (the level sets it once, when it is built).
  struct Run {
    float minX, minZ, maxX, maxZ;
  };
  static constexpr size_t kRun = 16;
  mutable std::vector<Run> runs_;
  mutable const engine::Vec3* runsOf_ = nullptr;
  mutable size_t runsPoints_ = 0;
  mutable engine::Vec3 runsEnds_[2]{};
};

}  // namespace gameplay
