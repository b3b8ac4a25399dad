/*
 * Places an object on an orbit round a target from a yaw and a pitch angle, and moves it in the
 * late update. While isMove and isDrag are both set, pointer movement changes the angles;
 * otherwise the yaw drifts by itself. touchEntr and touchLeft switch isMove, and a drag event in
 * onGui raises isDrag. A release either lowers isDrag at once or leaves that to the repeating
 * StartCounting.
 */
#include "gameplay/rg_rotate_around.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace gameplay {

namespace {
std::string vecText(const engine::Vec3& v) {
  char out[64];
  std::snprintf(out, sizeof out, "%g %g %g", v.x, v.y, v.z);
  return out;
}
}  // namespace

// StartCounting is also named by string in invokeRepeating and cancelInvoke, so the three strings
// have to change together.
void RG_RotateAround::describe(engine::ClassBuilder<RG_RotateAround>& c) {
  c.name("RG_RotateAround");
  c.field("target", &RG_RotateAround::target);
  c.value("distance", &RG_RotateAround::distance);
  c.value("xSpeed", &RG_RotateAround::xSpeed);
  c.value("ySpeed", &RG_RotateAround::ySpeed);
  c.value("yMinLimit", &RG_RotateAround::yMinLimit);
  c.value("yMaxLimit", &RG_RotateAround::yMaxLimit);
  c.value("rotationSpeed", &RG_RotateAround::rotationSpeed);
  c.value("x", &RG_RotateAround::x);
  c.value("y", &RG_RotateAround::y);
  c.value("position", std::function<engine::Value(RG_RotateAround&)>(
                          [](RG_RotateAround& r) -> engine::Value { return vecText(r.position); }));
  c.value("rotation", std::function<engine::Value(RG_RotateAround&)>(
                          [](RG_RotateAround& r) -> engine::Value { return vecText(engine::toEuler(r.rotation)); }));
  // isDrag is static and has no member pointer, so a function reads it and ignores the instance.
  c.value("isDrag",
          std::function<engine::Value(RG_RotateAround&)>([](RG_RotateAround&) -> engine::Value { return isDrag; }));
  c.value("counter", &RG_RotateAround::counter);
  c.value("mouseUpPosition", std::function<engine::Value(RG_RotateAround&)>(
                                 [](RG_RotateAround& r) -> engine::Value { return vecText(r.mouseUpPosition); }));
  c.value("mouseDownPosition", std::function<engine::Value(RG_RotateAround&)>(
                                   [](RG_RotateAround& r) -> engine::Value { return vecText(r.mouseDownPosition); }));
  c.value("xMouseMoved", &RG_RotateAround::xMouseMoved);
  c.value("yMouseMoved", &RG_RotateAround::yMouseMoved);
  c.value("isMove", &RG_RotateAround::isMove);
  c.op("StartCounting", &RG_RotateAround::StartCounting);
  c.op("touchEntr", &RG_RotateAround::touchEntr);
  c.op("touchLeft", &RG_RotateAround::touchLeft);
}

float RG_RotateAround::ClampAngle(float angle, float min, float max) {
  // One wrap only: angles between −360 and 360 are clamped as they are.
  if (angle < -360.0f) angle += 360.0f;
  // With limits of -20 and 80, 370 becomes 10 and passes, while 350 is not wrapped and comes back
  // as 80.
  if (angle > 360.0f) angle -= 360.0f;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

bool RG_RotateAround::mobile() const { return engine().app().platform == engine::PlatformKind::Mobile; }

void RG_RotateAround::computeOrbit() {
  rotation = engine::fromEuler(engine::Vec3(y, x, 0.0f));
  // The offset runs backwards along the turned z axis: with both angles at 0 the object stands
  // `distance` below the target's z.
  position = rotation * engine::Vec3(0.0f, 0.0f, -distance) + target->position();
}

void RG_RotateAround::place() {
  computeOrbit();
  object().setRotation(rotation);
  object().setPosition(position);
}

void RG_RotateAround::onStart() {
  // The flag is shared by all instances and outlives them, so a drag left over from an earlier one
  // would otherwise carry on here.
  isDrag = false;
  isMove = false;
  const engine::Vec3 e = object().eulerAngles();
  x = e.y;
  y = e.x;  // as reported, 0 to 360: not wrapped here
  // The orbit sets the rotation itself, so physics must not turn the body as well.
  if (auto* body = object().find<engine::RigidBody>()) body->freezeRotation = true;
  place();
}

void RG_RotateAround::onUpdate() {
  if (mobile() && engine().input().touchCount() >= kCancelTouches) isDrag = false;
}

void RG_RotateAround::onLateUpdate() {
  if (!target.alive()) return;
  engine::Input& in = engine().input();
  if (isMove && isDrag) {
    // Here d is a movement, not a rate, so no frame time is applied. A finger moving 50 pixels
    // gives 5, which at an xSpeed of 100 turns the yaw by 5 × 100 × 0.02 = 10 degrees.
    engine::Vec2 d = mobile() ? in.touch(0).delta * kTouchToAxis : engine::Vec2(in.axis("Mouse X"), in.axis("Mouse Y"));
    x += d.x * xSpeed * kStep;
    y -= d.y * ySpeed * kStep;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    place();
    return;
  }
  // The drift is a rate and needs the frame time; xSpeed scales it too. A rotationSpeed of 10 with
  // an xSpeed of 100 gives 20 degrees a second.
  x += rotationSpeed * static_cast<float>(engine().time().delta) * xSpeed * kStep;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  computeOrbit();
  object().setRotation(rotation);
  // By itself the camera keeps its height and circles horizontally.
  object().setPosition(engine::Vec3(position.x, object().position().y, position.z));
}

void RG_RotateAround::onGui(const engine::GuiEvent& ev) {
  engine::Input& in = engine().input();
  if (mobile() && in.touchCount() >= kCancelTouches) isDrag = false;
  // The mouse position as of this event, so a press and release within one frame keep their places.
  auto pointer = [&] {
    const engine::Vec2 p = mobile() ? in.touch(0).position : ev.position;
    return engine::Vec3(p.x, p.y, 0.0f);
  };
  switch (ev.type) {
    case engine::GuiEvent::Type::Press:
      mouseDownPosition = pointer();
      break;
    case engine::GuiEvent::Type::Drag:
      // A count still repeating from an earlier release would end this new drag.
      cancelInvoke("StartCounting");
      counter = 0;
      isDrag = true;
      break;
    case engine::GuiEvent::Type::Release:
      mouseUpPosition = pointer();
      xMouseMoved = std::fabs(mouseUpPosition.x - mouseDownPosition.x);
      yMouseMoved = std::fabs(mouseUpPosition.y - mouseDownPosition.y);
      // Both axes must reach 5 pixels for the delayed end: a movement of 200 across and 3 down
      // ends the drag at once.
      if (xMouseMoved < kMinDragPixels || yMouseMoved < kMinDragPixels) {
        isDrag = false;
      } else {
        invokeRepeating("StartCounting", kStep, kStep);
      }
      break;
    case engine::GuiEvent::Type::Other:
      break;
  }
}

void RG_RotateAround::StartCounting() {
  // Keeps repeating without effect after it ends the drag, until the next drag cancels it.
  counter += static_cast<float>(engine().time().delta);
  // One frame of 0.016 seconds is already past the limit, so the first call ends the drag; with
  // frames of 0.004 it takes the third.
  if (counter > kCountLimit) isDrag = false;
}

void RG_RotateAround::touchEntr() { isMove = true; }

void RG_RotateAround::touchLeft() { isMove = false; }

}  // namespace gameplay
