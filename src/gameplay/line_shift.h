// The junction lever: while it is off neutral, switches the level's pair of track pieces every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "state/level_catalogue.h"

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
  /// The junction row of level n, or nullptr (no junction, or a level outside the catalogue).
  const JunctionRow* junctionOf(int32_t level) const;

  // Scene content, in declaration order.
  std::vector<engine::ObjectRef> RightLane;     // at least 9 pieces
  std::vector<engine::ObjectRef> LeftLane;      // at least 8 pieces
  std::vector<engine::ObjectRef> StraightLane;  // at least 15 pieces
  engine::Ref<engine::UiSlider> BrakeSlider;    // the lever: 1 neutral, below 1 left, above 1 right
  bool shift = false;                           // the lever acts only while set; cleared at "TurnTrain"
  /// The junction table by pattern position, handed in by the scene from the level files. Each level
  /// matches at most one row.
  std::vector<JunctionRow> junctions;
  state::LevelCatalogue catalogue;  // which levels there are, and each one's pattern position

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
