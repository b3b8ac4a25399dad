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
  // While one of `endMenus` shows, the view stands ahead and aside of the locomotive.
  std::vector<engine::ObjectRef> endMenus;
  // Over the end menus the train is kept in the widest stretch across the screen's middle that neither
  // a shown card of these nor an ad covers.
  std::vector<engine::ObjectRef> cards;
  // The finish orbit's target, kept `focusAhead` metres ahead of the train's centre and moved to the
  // view's left as far as that stretch asks, the orbit being `focusDistance` metres wide.
  engine::ObjectRef focus;
  float focusAhead = 4, focusDistance = 28;
  /// Degrees right of the view's middle where the train stands clear of the cards and ads.
  float clearBearing() const;

  // While a replay plays, the watcher turns the view round the train (drag, a finger, the arrow keys
  // or WASD), tilts it and brings it nearer or further (a pinch, PageUp and PageDown).
  float turnPerPixel = 0.3f, turnPerSecond = 90, zoomPerSecond = 1;
  /// The free camera's turn and tilt in degrees and its distance factor; 0, 0, 1 outside replays.
  float freeYaw() const { return freeYaw_; }
  float freePitch() const { return freePitch_; }
  float freeZoom() const { return freeZoom_; }

  View view() const { return view_; }
  static const char* viewName(View v);
  /// The next view: chase, cab, trackside, chase...
  void nextView();

  void onStart() override;
  void onUpdate() override;
  void onLateUpdate() override;

 private:
  void follow(float t);
  void freeLook(float dt);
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
  float shift_ = 0;  // the orbit focus's shift to the left, eased
  bool endSet_ = false;
  float freeYaw_ = 0, freePitch_ = 0, freeZoom_ = 1;
  // The followed view under the free one: the next frame follows on from it.
  bool turned_ = false;
  engine::Vec3 followedAt_{0, 0, 0};
  engine::Quat followedTurn_{1, 0, 0, 0};
};

}  // namespace gameplay
