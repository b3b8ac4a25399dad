#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace engine {

Component* ComponentId::tryGet() const {
  Engine* e = Engine::currentOrNull();
  return e ? e->tryGet(*this) : nullptr;
}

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
