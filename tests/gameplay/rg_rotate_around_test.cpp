// The finish orbit camera: ClampAngle, placement at start, the automatic orbit keeping its height,
// dragging inside the area, the end of a drag and the two-finger cancel.
#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

using gameplay::RG_RotateAround;

engine::Touch touchAt(int id, Vec2 pos, Vec2 delta = Vec2(0, 0)) {
  engine::Touch t;
  t.id = id;
  t.position = pos;
  t.delta = delta;
  return t;
}

TEST(ClampAngle, WrapsOnceThenClamps) {
  struct Case {
    float angle, min, max, expect;
  };
  const Case cases[] = {
      {-370, -90, 90, -10}, {370, -90, 90, 10}, {200, -20, 80, 80},      {350, -20, 80, 80},
      {-30, -20, 80, -20},  {45, -20, 80, 45},  {720, -1000, 1000, 360}, {-360, -1000, 1000, -360},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(RG_RotateAround::ClampAngle(c.angle, c.min, c.max), c.expect) << c.angle;
}

class OrbitCamera : public GameplayTest {
 protected:
  RG_RotateAround& orbit() { return *s.orbit; }
  /// Where the orbit places the camera for yaw x and pitch y.
  Vec3 orbitPoint(float x, float y) {
    return engine::fromEuler(Vec3(y, x, 0)) * Vec3(0, 0, -orbit().distance) + s.train->position();
  }
  void begin(Vec3 cameraEuler = Vec3(20, 30, 0)) {
    start(3);
    s.camera->setPosition(Vec3(0, 7, 0));
    s.camera->setEulerAngles(cameraEuler);
    orbit().setEnabled(true);
  }
};

TEST_F(OrbitCamera, StartTakesTheCameraAnglesAndPlacesItOnTheOrbit) {
  begin();
  orbit().rotationSpeed = 0;
  frames(1);
  EXPECT_NEAR(orbit().x, 30, 1e-3);
  EXPECT_NEAR(orbit().y, 20, 1e-3);
  EXPECT_LT(glm::distance(orbit().position, orbitPoint(30, 20)), 1e-3f);
  EXPECT_NEAR(glm::distance(s.camera->position(), s.train->position()), 10, 1e-3);
  // The camera looks at the target.
  EXPECT_GT(glm::dot(s.camera->forward(), glm::normalize(s.train->position() - s.camera->position())), 0.999f);
}

TEST_F(OrbitCamera, StartingPitchOf350IsClampedNotWrapped) {
  begin(Vec3(350, 0, 0));
  frames(1);
  EXPECT_FLOAT_EQ(orbit().y, 80);
}

TEST_F(OrbitCamera, AutomaticOrbitTurnsWithGameTimeAndKeepsTheHeight) {
  begin();
  frames(1);
  const float x0 = orbit().x;
  const float height = s.camera->position().y;
  seconds(1.0);  // 10 × 50 × 0.02 = 10 degrees a second
  EXPECT_NEAR(orbit().x - x0, 10, 1e-2);
  EXPECT_FLOAT_EQ(orbit().y, 20);
  EXPECT_FLOAT_EQ(s.camera->position().y, height);
  const Vec3 p = orbitPoint(orbit().x, orbit().y);
  EXPECT_NEAR(s.camera->position().x, p.x, 1e-3);
  EXPECT_NEAR(s.camera->position().z, p.z, 1e-3);

  e.time().scale = 0;
  const float x1 = orbit().x;
  seconds(0.5);
  EXPECT_FLOAT_EQ(orbit().x, x1);
}

TEST_F(OrbitCamera, DragOutsideTheAreaLeavesTheOrbitAutomatic) {
  begin();
  frames(1);
  e.input().pointerDown(Vec2(100, 100));
  frames(1);
  const float x0 = orbit().x;
  e.input().pointerMove(Vec2(300, 100));
  frames(1);
  EXPECT_TRUE(RG_RotateAround::isDrag);
  e.input().pointerMove(Vec2(500, 100));
  frames(1);
  EXPECT_NEAR(orbit().x - x0, 2 * 10.0f / 60, 1e-3);  // only the automatic turn
}

TEST_F(OrbitCamera, DragInsideTheAreaFollowsThePointer) {
  begin();
  frames(1);
  orbit().touchEntr();
  e.input().pointerDown(Vec2(100, 100));
  frames(1);
  e.input().pointerMove(Vec2(110, 100));  // starts the drag (applied from the next frame)
  frames(1);
  const float x0 = orbit().x, y0 = orbit().y;
  e.input().pointerMove(Vec2(160, 120));  // right 50, up 20 pixels: axes 5 and 2
  frames(1);
  EXPECT_NEAR(orbit().x - x0, 5 * 50 * 0.02f, 1e-3);
  EXPECT_NEAR(orbit().y - y0, -2 * 50 * 0.02f, 1e-3);  // upward lowers the pitch
  EXPECT_LT(glm::distance(s.camera->position(), orbitPoint(orbit().x, orbit().y)), 1e-3f);

  // A release after moving far on both axes ends the drag through StartCounting, 0.02 s later.
  e.input().pointerUp(Vec2(160, 120));
  frames(1);
  EXPECT_TRUE(RG_RotateAround::isDrag);
  EXPECT_TRUE(e.isInvoking(orbit(), "StartCounting"));
  frames(2);
  EXPECT_FALSE(RG_RotateAround::isDrag);
  EXPECT_TRUE(e.isInvoking(orbit(), "StartCounting"));  // keeps repeating until the next drag
  // The automatic orbit resumes from the new angles at the same pitch.
  const float x1 = orbit().x, y1 = orbit().y;
  frames(6);
  EXPECT_NEAR(orbit().x - x1, 1.0f, 1e-3);
  EXPECT_FLOAT_EQ(orbit().y, y1);

  e.input().pointerDown(Vec2(0, 0));
  e.input().pointerMove(Vec2(10, 0));
  frames(1);
  EXPECT_FALSE(e.isInvoking(orbit(), "StartCounting"));
  EXPECT_FLOAT_EQ(orbit().counter, 0);
}

TEST_F(OrbitCamera, MostlyHorizontalReleaseEndsTheDragAtOnce) {
  begin();
  frames(1);
  orbit().touchEntr();
  e.input().pointerDown(Vec2(100, 100));
  e.input().pointerMove(Vec2(300, 103));
  e.input().pointerUp(Vec2(300, 103));
  frames(1);
  EXPECT_FALSE(RG_RotateAround::isDrag);
  EXPECT_FLOAT_EQ(orbit().xMouseMoved, 200);
  EXPECT_FLOAT_EQ(orbit().yMouseMoved, 3);
  EXPECT_FALSE(e.isInvoking(orbit(), "StartCounting"));
}

TEST_F(OrbitCamera, SecondFingerCancelsTheDragOnAPhone) {
  e.app().platform = engine::PlatformKind::Mobile;
  begin();
  frames(1);
  orbit().touchEntr();
  e.input().setTouches({touchAt(0, Vec2(100, 100), Vec2(0, 0))});
  e.input().pointerDown(Vec2(100, 100));
  e.input().pointerMove(Vec2(120, 100));
  frames(1);
  EXPECT_TRUE(RG_RotateAround::isDrag);
  e.input().setTouches({touchAt(0, Vec2(130, 100), Vec2(10, 0))});
  const float x0 = orbit().x;
  frames(1);
  // The finger's 10 pixels turn it as far as 10 pixels of mouse movement would (the axes' pixels × 0.1).
  EXPECT_NEAR(orbit().x - x0, 10 * 0.1f * 50 * 0.02f, 1e-3);
  e.input().setTouches({touchAt(0, Vec2(130, 100)), touchAt(1, Vec2(400, 300))});
  frames(1);
  EXPECT_FALSE(RG_RotateAround::isDrag);
}

TEST_F(OrbitCamera, WithoutATargetTheCameraStays) {
  customize = [](Scene& sc) { sc.orbit->target = {}; };
  start(3);
  s.camera->setPosition(Vec3(1, 2, 3));
  orbit().setEnabled(true);
  seconds(0.5);
  EXPECT_EQ(s.camera->position(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace gameplaytest
