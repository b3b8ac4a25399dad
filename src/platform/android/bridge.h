// Bridge to the platform's Java classes: find a class, make objects, read static fields, call methods.
// Calls go to a backend chosen by the app; where no platform answers, every call fails with an engine fault.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace bridge {

/// An object on the platform's side, as the backend numbers it; 0 is no object.
struct Handle {
  uint64_t id = 0;
  bool operator==(const Handle&) const = default;
};

class JavaObject;

/// An argument of a constructor or method: a text, an integer or an object.
struct Arg {
  std::variant<std::string, int64_t, Handle> v;
  Arg(const char* s) : v(std::string(s)) {}   // NOLINT: implicit on purpose
  Arg(std::string s) : v(std::move(s)) {}     // NOLINT
  Arg(int64_t i) : v(i) {}                    // NOLINT
  Arg(int i) : v(static_cast<int64_t>(i)) {}  // NOLINT
  Arg(const JavaObject& o);                   // NOLINT
};
using Args = std::vector<Arg>;

class RecordingBackend;

/// What a platform offers. Every operation either answers or throws engine::EngineFault.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual Handle findClass(const std::string& name) = 0;
  virtual Handle newObject(Handle cls, const Args& args) = 0;
  virtual std::string getStaticText(Handle cls, const std::string& field) = 0;
  virtual Handle getStaticObject(Handle cls, const std::string& field) = 0;
  virtual void call(Handle obj, const std::string& method, const Args& args) = 0;
  virtual Handle callObject(Handle obj, const std::string& method, const Args& args) = 0;
  virtual Handle callStaticObject(Handle cls, const std::string& method, const Args& args) = 0;
  /// The caller no longer holds `h`.
  virtual void release(Handle h) = 0;
  /// The recording backend itself, when this is it (the page is built without dynamic_cast).
  virtual RecordingBackend* recording() { return nullptr; }
};

/// Chooses the backend for every later bridge call (the app does this at launch).
void setBackend(std::shared_ptr<Backend> b);
/// The backend in use: the unavailable one until the app chooses.
std::shared_ptr<Backend> backend();

/// A reference to a platform object; released when the last copy goes.
class JavaObject {
 public:
  JavaObject() = default;
  JavaObject(std::shared_ptr<Backend> b, Handle h);
  Handle handle() const { return ref_ ? ref_->h : Handle{}; }

  /// Calls `method`; its result, if any, is dropped.
  void call(const std::string& method, const Args& args = {}) const;
  /// Calls `method` and keeps its object result.
  JavaObject callObject(const std::string& method, const Args& args = {}) const;

 protected:
  struct Held {
    std::shared_ptr<Backend> backend;
    Handle h;
    ~Held();
  };
  std::shared_ptr<Backend> backendOf() const;
  std::shared_ptr<Held> ref_;
};

/// A platform class, found by its full name ("android.content.Intent").
class JavaClass : public JavaObject {
 public:
  explicit JavaClass(const std::string& name);
  JavaObject newObject(const Args& args = {}) const;
  std::string getStaticText(const std::string& field) const;
  JavaObject getStaticObject(const std::string& field) const;
  JavaObject callStaticObject(const std::string& method, const Args& args = {}) const;
};

/// The engine's player class on the platform and its static field holding the running activity.
inline constexpr const char* kPlayerClass = "com.quorvel.engine.GameActivity";
inline constexpr const char* kCurrentActivityField = "currentActivity";

/// The running activity, read from the player class.
JavaObject currentActivity();

}  // namespace bridge
