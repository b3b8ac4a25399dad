#include "gameplay/fail_reason.h"

#include "gameplay/trigger_tags.h"
#include "platform/engine/engine.h"

namespace gameplay {

void FailReason::describe(engine::ClassBuilder<FailReason>& c) {
  c.name("FailReason");
  c.field("label", &FailReason::label);
}

std::string FailReason::reasonFor(std::string_view hazard) const {
  // Each hazard's reason is the string table's "fail.<hazard name>"; anything else hit says so plainly.
  const engine::Strings& s = engine().strings();
  const std::string key = "fail." + std::string(hazard);
  return s.has(key) ? s.text(key) : s.text("fail.other");
}

void FailReason::onTriggerEnter(engine::Collider& other) {
  // Contacts with other tags return before told_ is set, so they do not use up the one message.
  if (told_ || other.object().tag() != tags::kGameOver) return;
  told_ = true;
  if (engine::UiText* t = label.tryGet()) t->text = reasonFor(other.object().name());
}

}  // namespace gameplay
