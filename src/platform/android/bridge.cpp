/*
 * Forwards operations on platform objects and classes to a backend and wraps the handles that come
 * back. One shared slot holds the current backend, while a wrapped object keeps the backend that
 * numbered it, so replacing the slot's backend leaves existing objects with their old one. Copies
 * of an object share one holder, which releases the handle when the last copy goes.
 */
#include "platform/android/bridge.h"

#include <utility>

#include "platform/android/unavailable_backend.h"

namespace bridge {

namespace {
// A static inside a function is built on first use, so callers always find a backend here.
std::shared_ptr<Backend>& slot() {
  static std::shared_ptr<Backend> b = std::make_shared<UnavailableBackend>();
  return b;
}
}  // namespace

// Passing null puts the unavailable backend back, so the slot is never empty.
void setBackend(std::shared_ptr<Backend> b) { slot() = b ? std::move(b) : std::make_shared<UnavailableBackend>(); }
std::shared_ptr<Backend> backend() { return slot(); }

Arg::Arg(const JavaObject& o) : v(o.handle()) {}

// The holder shares ownership of its backend, so that backend is still alive to take the release.
JavaObject::Held::~Held() {
  if (h.id != 0) backend->release(h);
}

JavaObject::JavaObject(std::shared_ptr<Backend> b, Handle h) {
  // Built in place: a temporary Held would release the handle as it dies.
  if (h.id != 0) ref_ = std::shared_ptr<Held>(new Held{std::move(b), h});
}

// An empty reference falls back to the current backend and passes it handle 0.
std::shared_ptr<Backend> JavaObject::backendOf() const { return ref_ ? ref_->backend : backend(); }

void JavaObject::call(const std::string& method, const Args& args) const { backendOf()->call(handle(), method, args); }

JavaObject JavaObject::callObject(const std::string& method, const Args& args) const {
  // The same backend makes the call and owns the result, because a handle means something only to
  // its issuer.
  auto b = backendOf();
  return JavaObject(b, b->callObject(handle(), method, args));
}

JavaClass::JavaClass(const std::string& name) {
  auto b = backend();
  Handle h = b->findClass(name);
  if (h.id != 0) ref_ = std::shared_ptr<Held>(new Held{std::move(b), h});
}

JavaObject JavaClass::newObject(const Args& args) const {
  auto b = backendOf();
  return JavaObject(b, b->newObject(handle(), args));
}

std::string JavaClass::getStaticText(const std::string& field) const {
  return backendOf()->getStaticText(handle(), field);
}

JavaObject JavaClass::getStaticObject(const std::string& field) const {
  auto b = backendOf();
  return JavaObject(b, b->getStaticObject(handle(), field));
}

JavaObject JavaClass::callStaticObject(const std::string& method, const Args& args) const {
  auto b = backendOf();
  return JavaObject(b, b->callStaticObject(handle(), method, args));
}

JavaObject currentActivity() { return JavaClass(kPlayerClass).getStaticObject(kCurrentActivityField); }

}  // namespace bridge
