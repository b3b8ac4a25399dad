/*
 * Turns the position of a slider into track switchings for the level being played. Each frame,
 * while shift is set, onUpdate looks up the level's junction row and applies its below or above
 * pair, depending on which side of 1 the slider stands. PlayerCollision ends this by clearing
 * shift.
 */
#include "gameplay/line_shift.h"

#include "gameplay/level_manager.h"
#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace gameplay {

void LineShift::describe(engine::ClassBuilder<LineShift>& c) {
  c.name("LineShift");
  c.field("RightLane", &LineShift::RightLane);
  c.field("LeftLane", &LineShift::LeftLane);
  c.field("StraightLane", &LineShift::StraightLane);
  c.field("BrakeSlider", &LineShift::BrakeSlider);
  c.value("shift", &LineShift::shift);
  c.value("levelNumber", &LineShift::levelNumber);
  c.op("slidervalue", &LineShift::slidervalue);
}

const LineShift::JunctionRow* LineShift::junctionOf(int32_t level) const {
  if (!catalogue.has(level)) return nullptr;
  const int32_t pattern = catalogue.patternOf(level);
  for (const JunctionRow& row : junctions)
    if (row.pattern == pattern) return &row;
  return nullptr;
}

void LineShift::onCreate() { instance = this; }

void LineShift::onStart() {
  levelNumber = state::read(engine(), state::kLevelNumber);
  shift = true;
}

void LineShift::onUpdate() {
  if (!shift) return;
  const float v = BrakeSlider->value;
  const JunctionRow* row = junctionOf(levelNumber);
  if (v < 1) {
    // A left throw also ends the lever tutorial's slow motion.
    engine().time().scale = 1.0;
    // This runs on levels without a junction row too, so LevelManager::instance must be set before
    // the lever moves left.
    LevelManager::instance->TurnHand->setActive(false);
    if (row) apply(row->below);
  } else if (v > 1) {
    if (row && row->hasAbove) apply(row->above);
  }
}

void LineShift::apply(const std::array<Switch, 2>& entry) {
  for (const Switch& s : entry) {
    std::vector<engine::ObjectRef>& lane = s.lane == Lane::Right  ? RightLane
                                           : s.lane == Lane::Left ? LeftLane
                                                                  : StraightLane;
    engine::at(lane, s.index)->setActive(s.on);
  }
}

// At exactly 1 neither branch of onUpdate runs, so the pieces keep the last throw.
void LineShift::slidervalue() { BrakeSlider->setValue(1.0f); }

}  // namespace gameplay
