// The junction lever: while it is off neutral, switches the level's pair of track pieces every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace gameplay {

class LineShift final : public engine::Behaviour<LineShift> {
 public:
  static void describe(engine::ClassBuilder<LineShift>& c);

  /// The lever of the last gameplay scene; set at creation, never cleared.
  inline static engine::Ref<LineShift> instance;

  enum class Lane { Right, Left, Straight };
  /// One switching: the piece `index` of `lane` on or off.
  struct Switch {
    Lane lane;
    int32_t index;
    bool on;
  };
  /// A junction: the switchings below and above neutral, in order; a one-way row has no above entry.
  struct JunctionRow {
    int32_t pattern;
    std::array<Switch, 2> below;
    bool hasAbove;
    std::array<Switch, 2> above;
  };
  /// The junction table by pattern position. Position 3 shares position 2's pieces, left throw only:
  /// its track needs the left branch and a right throw does not undo it.
  static constexpr std::array<JunctionRow, 14> kJunctionTable{{
      {2, {{{Lane::Straight, 0, false}, {Lane::Left, 0, true}}}, true, {{{Lane::Straight, 0, true}, {Lane::Left, 0, false}}}},
      {3, {{{Lane::Straight, 0, false}, {Lane::Left, 0, true}}}, false, {}},
      {4, {{{Lane::Right, 0, false}, {Lane::Left, 1, true}}}, true, {{{Lane::Right, 0, true}, {Lane::Left, 1, false}}}},
      {5, {{{Lane::Straight, 1, true}, {Lane::Right, 1, false}}}, true, {{{Lane::Straight, 1, false}, {Lane::Right, 1, true}}}},
      {6, {{{Lane::Straight, 2, true}, {Lane::Right, 2, false}}}, true, {{{Lane::Straight, 2, false}, {Lane::Right, 2, true}}}},
      {8, {{{Lane::Straight, 5, true}, {Lane::Right, 4, false}}}, true, {{{Lane::Straight, 5, false}, {Lane::Right, 4, true}}}},
      {9, {{{Lane::Straight, 6, true}, {Lane::Right, 5, false}}}, true, {{{Lane::Straight, 6, false}, {Lane::Right, 5, true}}}},
      {11, {{{Lane::Straight, 7, false}, {Lane::Left, 3, true}}}, true, {{{Lane::Straight, 7, true}, {Lane::Left, 3, false}}}},
      {12, {{{Lane::Straight, 8, false}, {Lane::Left, 4, true}}}, true, {{{Lane::Straight, 8, true}, {Lane::Left, 4, false}}}},
      {14, {{{Lane::Straight, 9, true}, {Lane::Right, 6, false}}}, true, {{{Lane::Straight, 9, false}, {Lane::Right, 6, true}}}},
      {15, {{{Lane::Straight, 10, true}, {Lane::Right, 7, false}}}, true, {{{Lane::Straight, 10, false}, {Lane::Right, 7, true}}}},
      {16, {{{Lane::Straight, 14, true}, {Lane::Right, 8, false}}}, true, {{{Lane::Straight, 14, false}, {Lane::Right, 8, true}}}},
      {19, {{{Lane::Straight, 12, false}, {Lane::Left, 6, true}}}, true, {{{Lane::Straight, 12, true}, {Lane::Left, 6, false}}}},
      {20, {{{Lane::Straight, 13, false}, {Lane::Left, 7, true}}}, true, {{{Lane::Straight, 13, true}, {Lane::Left, 7, false}}}},
  }};
  /// The junction row of level n, or nullptr (no junction, or outside 1 to 100).
  static const JunctionRow* junctionOf(int32_t level);

  // Scene content, in declaration order.
  std::vector<engine::ObjectRef> RightLane;     // at least 9 pieces
  std::vector<engine::ObjectRef> LeftLane;      // at least 8 pieces
  std::vector<engine::ObjectRef> StraightLane;  // at least 15 pieces
  engine::Ref<engine::UiSlider> BrakeSlider;    // the lever: 1 neutral, below 1 left, above 1 right
  bool shift = false;                           // the lever acts only while set; cleared at "TurnTrain"

  int32_t level() const { return levelNumber; }

  void onCreate() override;
  void onStart() override;
  /// The lever step.
  void onUpdate() override;
  /// Springs the lever back to neutral.
  void slidervalue();

 private:
  void apply(const std::array<Switch, 2>& entry);
  int32_t levelNumber = 0;
};

}  // namespace gameplay
