// The junction lever: the junction table by level, neutral, the lever tutorial, the lock after the turn
// mark and the failure rules.
#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

using Lane = gameplay::LineShift::Lane;

// A track piece given by its list and its zero-based position there.
struct Piece {
  Lane lane;
  int index;
};

// One level's expected row. The two pieces move in opposition; when hasRow is false they are
// ignored and no piece may change.
struct JunctionCase {
  int32_t level;
  bool hasRow;
  Piece leftOn;   // switched on below 1, off above 1
  Piece leftOff;  // switched off below 1, on above 1
};

class JunctionLever : public GameplayTest {
 protected:
  ObjectRef piece(Piece p) {
    auto& v = p.lane == Lane::Right ? s.right : p.lane == Lane::Left ? s.left : s.straight;
    // at() throws on an index outside the list, so a wrong case fails the test instead of reading
    // past the end.
    return v.at(static_cast<size_t>(p.index));
  }
  // The on/off state of all pieces in a fixed order, right, left, then straight: 9 + 8 + 15 = 32
  // flags. Two snapshots compare only while the lists keep their lengths.
  std::vector<bool> snapshot() {
    std::vector<bool> out;
    for (auto* v : {&s.right, &s.left, &s.straight})
      for (ObjectRef o : *v) out.push_back(on(o));
    return out;
  }
  void pull(float v) {
    s.brake->value = v;
    // The lever acts on the slider's value during a frame, so setting it alone would switch
    // nothing.
    frames(1);
  }
};

TEST_F(JunctionLever, SwitchesThePiecesOfTheLevelsRow) {
  const JunctionCase cases[] = {
      {2, true, {Lane::Left, 0}, {Lane::Straight, 0}},
      {22, true, {Lane::Left, 0}, {Lane::Straight, 0}},
      {16, true, {Lane::Straight, 14}, {Lane::Right, 8}},
      {56, true, {Lane::Straight, 14}, {Lane::Right, 8}},
      {4, true, {Lane::Left, 1}, {Lane::Right, 0}},
      {100, true, {Lane::Left, 7}, {Lane::Straight, 13}},
      {1, false, {}, {}},
      {7, false, {}, {}},
      {101, false, {}, {}},
      {0, false, {}, {}},
  };
  for (const JunctionCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    start(c.level);
    const std::vector<bool> before = snapshot();
    // Left, right, left again: every piece of the row makes both transitions whatever it starts as.
    for (float v : {0.2f, 1.8f, 0.2f}) {
      pull(v);
      if (c.hasRow) {
        // For level 16, 0.2 must put StraightLane[14] on and RightLane[8] off, and 1.8 must do the
        // reverse.
        EXPECT_EQ(on(piece(c.leftOn)), v < 1) << v;
        EXPECT_EQ(on(piece(c.leftOff)), v > 1) << v;
      } else {
        EXPECT_EQ(snapshot(), before) << v;
      }
    }
  }
}

TEST_F(JunctionLever, PositionThreeIsALeftThrowOnly) {
  start(23);
  pull(0.0f);
  // The scene starts with this piece on and LeftLane[0] off, so both checks need a real switch.
  EXPECT_FALSE(on(s.straight[0]));
  EXPECT_TRUE(on(s.left[0]));
  pull(2.0f);  // no right entry: the left throw stays
  EXPECT_FALSE(on(s.straight[0]));
  EXPECT_TRUE(on(s.left[0]));
}

TEST_F(JunctionLever, NeutralChangesNothing) {
  start(2);
  // The hint and slow motion are set up by hand because a left throw would clear both; if they
  // survive, neutral was not taken for one.
  s.turnHand->setActive(true);
  e.time().scale = 0.4;
  const std::vector<bool> before = snapshot();
  pull(1.0f);
  EXPECT_EQ(snapshot(), before);
  EXPECT_DOUBLE_EQ(e.time().scale, 0.4);
  EXPECT_TRUE(on(s.turnHand));
}

TEST_F(JunctionLever, LeftThrowEndsTheLeverTutorialRightThrowDoesNot) {
  start(2);
  s.turnHand->setActive(true);
  e.time().scale = 0.4;
  pull(1.5f);
  EXPECT_TRUE(on(s.straight[0]));
  EXPECT_DOUBLE_EQ(e.time().scale, 0.4);
  EXPECT_TRUE(on(s.turnHand));
  pull(0.5f);
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_FALSE(on(s.turnHand));
  EXPECT_TRUE(on(s.left[0]));
  // Held below 1 it keeps normal speed every frame.
  e.time().scale = 0.4;
  frames(1);
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
}

TEST_F(JunctionLever, LeftThrowOnALevelWithoutJunctionStillEndsSlowMotion) {
  // Level 7 has no junction row, so ending the tutorial must not depend on finding one.
  start(7);
  s.turnHand->setActive(true);
  e.time().scale = 0.4;
  pull(0.0f);
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_FALSE(on(s.turnHand));
}

TEST_F(JunctionLever, LockedAfterTheTurnMark) {
  start(2);
  ObjectRef mark = zone("TurnTrain");
  // The contact goes through the train's collision component, which clears the lever's shift flag;
  // from then on the slider is ignored.
  touch(mark);
  EXPECT_FALSE(s.lever->shift);
  const std::vector<bool> before = snapshot();
  // Slow motion left in place shows that a locked lever skips the whole left throw, not just the
  // pieces.
  e.time().scale = 0.4;
  pull(0.0f);
  pull(2.0f);
  EXPECT_EQ(snapshot(), before);
  EXPECT_DOUBLE_EQ(e.time().scale, 0.4);
}

TEST_F(JunctionLever, ReleaseSpringsTheLeverBackToNeutral) {
  start(2);
  s.brake->value = 0.3f;
  // Called directly with no frame in between, so 0.3 returns to 1 without being taken as a throw.
  s.lever->slidervalue();
  EXPECT_FLOAT_EQ(s.brake->value, 1.0f);
}

TEST_F(JunctionLever, MissingHintStopsTheLeftThrowBeforeTheJunction) {
  // The lever uses the hint held by the level manager. With it empty, the left throw restores the
  // time scale, then ends at the hint before touching any piece.
  customize = [](Scene& sc) { sc.lm->TurnHand = {}; };
  start(2);
  pull(0.0f);
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_TRUE(on(s.straight[0]));
  EXPECT_FALSE(on(s.left[0]));
  pull(2.0f);  // the right throw needs no hint
  EXPECT_TRUE(on(s.straight[0]));
}

TEST_F(JunctionLever, ShortPieceListStopsTheRowAtTheMissingPiece) {
  // Indexes 0 to 7 remain, while the row of level 16 needs RightLane[8].
  customize = [](Scene& sc) { sc.lever->RightLane.resize(8); };
  start(16);
  // This piece starts on, so it is switched off first to make the left throw's effect visible.
  s.straight[14]->setActive(false);
  pull(0.0f);
  EXPECT_TRUE(on(s.straight[14]));  // done before the missing RightLane[8]
  pull(2.0f);
  // The right throw also handles this piece before it reaches the missing one.
  EXPECT_FALSE(on(s.straight[14]));
}

}  // namespace
}  // namespace gameplaytest
