// The driving camera, in three views the player cycles through: the chase view behind and above the
// locomotive, the cab view from the driver's seat and a trackside view from a spot beside the line
// ahead that the train passes. It steps aside while `yieldTo` (the finish orbit on the same camera) is
// enabled.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class TunnelBores;

class FollowCamera final : public engine::Behaviour<FollowCamera> {
 public:
  static void describe(engine::ClassBuilder<FollowCamera>& c);

  enum class View { Chase, Cab, Trackside };

  engine::ObjectRef target;
  engine::ComponentId yieldTo;
  // Chase view, from the target's centre: behind, up, and where it looks ahead.
  float back = 20, up = 7, lookAhead = 12;
  float stiffness = 6;  // how fast the chase view catches up, per second
  // Cab view: the driver's eye, ahead of the centre and up.
  float cabForward = 5, cabUp = 3.6f;
  // Trackside view: the spot stands this far ahead and aside, and moves on once the train is past it.
  float tracksideAhead = 110, tracksideAside = 12, tracksidePassed = 40;
  // Chase view in and near a tunnel: closer and lower, inside the bore.
  float tunnelBack = 14, tunnelUp = 5.2f;
  // While one of `endMenus` shows, the view stands ahead and aside of the locomotive, which it keeps
  // right of the screen's middle (the menus' card sits on the left).
  std::vector<engine::ObjectRef> endMenus;
  // The finish orbit's target, kept `focusAhead` metres ahead of the train's centre and `focusShift`
  // metres to the view's left.
  engine::ObjectRef focus;
  float focusAhead = 4, focusShift = 10;

  View view() const { return view_; }
  static const char* viewName(View v);
  /// The next view: chase, cab, trackside, chase...
  void nextView();

  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  void follow(float t);
  bool ended() const;
  engine::Vec3 endSpot(const engine::Vec3& at, const engine::Vec3& flat, const engine::Vec3& right) const;
  void keepInBore(const TunnelBores& bores, engine::Vec3& pos) const;
  /// Whether scenery (widened by `margin` metres) or a tunnel's hill stands between the two points.
  bool viewBlocked(const engine::Vec3& from, const engine::Vec3& to, float margin = 0) const;
  engine::Vec3 tracksideSpot(const engine::Vec3& at, const engine::Vec3& flat, const engine::Vec3& right) const;
  engine::Object* findCab(engine::Object& root);
  engine::ObjectRef cab_;
  View view_ = View::Chase;
  engine::Vec3 spot_{0, 0, 0};
  bool spotSet_ = false;
  engine::Vec3 endSpot_{0, 0, 0};
  bool endSet_ = false;
};

}  // namespace gameplay
