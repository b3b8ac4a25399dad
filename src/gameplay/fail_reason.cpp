/*
 * Writes the failure text when the first collider tagged kGameOver is entered. The object's name
 * is looked up in a fixed table.
 */
#include "gameplay/fail_reason.h"

#include "gameplay/trigger_tags.h"

namespace gameplay {

void FailReason::describe(engine::ClassBuilder<FailReason>& c) {
  c.name("FailReason");
  c.field("label", &FailReason::label);
}

std::string FailReason::reasonFor(std::string_view hazard) {
  struct Row {
    std::string_view hazard, reason;
  };
  static constexpr Row kReasons[] = {
      {"DeadEnd", "Wrong branch!\nThrow the JUNCTION lever before the switch."},
      {"GoodsTrain", "You hit the goods train!\nStop at a red signal and wait for green."},
      {"ClosedLineEnd", "You ran a red signal onto a closed line!\nWait at red until it turns green."},
  };
  // Names must match exactly, including case; any other name gets the general sentence below.
  for (const Row& r : kReasons)
    if (r.hazard == hazard) return std::string(r.reason);
  return "The train hit something on the line.";
}

void FailReason::onTriggerEnter(engine::Collider& other) {
  // Contacts with other tags return before told_ is set, so they do not use up the one message.
  if (told_ || other.object().tag() != tags::kGameOver) return;
  told_ = true;
  if (engine::UiText* t = label.tryGet()) t->text = reasonFor(other.object().name());
}

}  // namespace gameplay
