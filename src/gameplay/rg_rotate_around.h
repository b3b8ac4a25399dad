// The finish orbit camera: circles the target by itself, or follows a drag inside the drag area.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/input.h"

namespace gameplay {

class RG_RotateAround final : public engine::Behaviour<RG_RotateAround> {
 public:
  static void describe(engine::ClassBuilder<RG_RotateAround>& c);

  static constexpr float kStep = 0.02f;          // angle factor; also StartCounting's delay and interval
  static constexpr float kMinDragPixels = 5.0f;  // per axis, for a release to end through StartCounting
  static constexpr float kCountLimit = 0.01f;    // counted seconds after which StartCounting ends the drag
  static constexpr size_t kCancelTouches = 2;
  /// A finger's movement in pixels counts as the mouse axes count the pointer's (pixels × 0.1), so the
  /// same drag turns the orbit as far on a phone as with a mouse.
  static constexpr float kTouchToAxis = 0.1f;

  /// Wraps once by 360 degrees, then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  // Scene content, in declaration order.
  engine::ObjectRef target;
  float distance = 0;
  float xSpeed = 0;
  float ySpeed = 0;
  float yMinLimit = 0;
  float yMaxLimit = 0;
  float rotationSpeed = 0;
  // State.
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees
  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
  inline static bool isDrag = false;
  float counter = 0;
  engine::Vec3 mouseUpPosition{0, 0, 0};
  engine::Vec3 mouseDownPosition{0, 0, 0};
  float xMouseMoved = 0;
  float yMouseMoved = 0;
  bool isMove = false;

  void onStart() override;
  /// Two or more touches cancel the drag.
  void onUpdate() override;
  /// The orbit step.
  void onLateUpdate() override;
  void onGui(const engine::GuiEvent& ev) override;

  void StartCounting();
  void touchEntr();
  void touchLeft();

 private:
  void computeOrbit();
  void place();
  bool mobile() const;
};

}  // namespace gameplay
