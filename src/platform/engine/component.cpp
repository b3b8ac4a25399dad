/*
 * Checks input for published fields and carries out a component's requests, either through its
 * ClassInfo or through the engine that owns its object. Delayed calls and routines are handed to
 * that engine, so no timers are kept here.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace engine {

// Null when the slot names no engine, so a default handle with slot 0 resolves to nothing.
Component* ComponentId::tryGet() const {
  Engine* e = Engine::ofSlot(engineSlot);
  return e ? e->tryGet(*this) : nullptr;
}

// Must pass before FieldInfo::set runs, since the setters read the variant and index the numbers
// without checking the kind or count themselves.
std::string fieldMismatch(const FieldInfo& f, const FieldInput& in) {
  auto list = [&](size_t n) -> std::string {
    if (in.isList && in.numbers.size() == n) return "";
    return "should be a list of " + std::to_string(n) + " numbers";
  };
  switch (f.kind) {
    case FieldKind::None:
      return "cannot be set from a file";
    case FieldKind::Bool:
      return !in.isList && std::holds_alternative<bool>(in.value) ? "" : "should be true or false";
    case FieldKind::Integer:
      return !in.isList && std::holds_alternative<int64_t>(in.value) ? "" : "should be a whole number";
    case FieldKind::Number:
      // Whole numbers are accepted too: 3 fits both Number and Integer, but 3.0 held as a double
      // fits only Number.
      return !in.isList && (std::holds_alternative<int64_t>(in.value) || std::holds_alternative<double>(in.value))
                 ? ""
                 : "should be a number";
    case FieldKind::Text:
      return !in.isList && std::holds_alternative<std::string>(in.value) ? "" : "should be a text";
    case FieldKind::Vec2:
      return list(2);
    case FieldKind::Vec3:
      return list(3);
    case FieldKind::Vec4:
      return list(4);
    case FieldKind::Choice: {
      // The word list is built up front for the message; a match must be exact, including case.
      std::string words;
      for (const auto& w : f.choices) words += (words.empty() ? "" : ", ") + w;
      if (!in.isList && std::holds_alternative<std::string>(in.value))
        for (const auto& w : f.choices)
          if (w == std::get<std::string>(in.value)) return "";
      return "should be one of " + words;
    }
  }
  return "cannot be set";
}

// `enabled_` holds what was asked for and `enabledState_` whether it is in effect. On an inactive
// object only the first changes, and disabling reaches the engine only if the component was in
// effect.
void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!object_->activeInHierarchy()) return;
  if (on) {
    engine().enableComponent(*this);
  } else if (enabledState_) {
    engine().disableComponent(*this);
  }
}

void Component::call(std::string_view op, const Args& args) {
  const auto& ops = info().ops;
  auto it = ops.find(op);
  if (it == ops.end()) throw EngineFault("no operation named '" + std::string(op) + "'");
  it->second(*this, args);
}

void Component::invoke(std::string op, double delay) { engine().invoke(*this, std::move(op), delay); }

void Component::invokeRepeating(std::string op, double first, double interval) {
  engine().invoke(*this, std::move(op), first, interval);
}

void Component::cancelInvoke(std::string_view op) { engine().cancelInvoke(*this, op); }

bool Component::isInvoking(std::string_view op) const { return engine().isInvoking(*this, op); }

void Component::startRoutine(std::string name, Routine routine) {
  engine().startRoutine(*this, std::move(name), std::move(routine));
}

}  // namespace engine
