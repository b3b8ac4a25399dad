// Components: the hooks the engine calls, published operations and fields, and checked component handles.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/value.h"

namespace engine {

class Collider;
class Routine;
struct GuiEvent;
struct ClassInfo;

/// What a scene file may write into a field: one plain value, or a list of numbers (vectors, colours).
struct FieldInput {
  Value value;
  std::vector<double> numbers;
  bool isList = false;
};

/// The kind of value a settable field takes, so a scene file can be checked before anything is built.
enum class FieldKind { None, Bool, Integer, Number, Text, Vec2, Vec3, Vec4, Choice };

/// A published field: the scene objects it refers to (one, or an array), or a plain value; value fields
/// published with `value` can also be set by name, and object fields from objects.
struct FieldInfo {
  bool isArray = false;
  std::function<std::vector<ObjectRef>(Component&)> objects;  // set for object-like fields
  std::function<Value(Component&)> value;                     // set for value fields
  FieldKind kind = FieldKind::None;                           // None: cannot be set
  std::vector<std::string> choices;                           // the words a Choice field takes
  std::function<void(Component&, const FieldInput&)> set;     // takes input already checked against `kind`
  /// Sets an object field (one object unless `isArray`); false when an object lacks the component
  /// `refClass` names.
  std::function<bool(Component&, const std::vector<ObjectRef>&)> setObjects;
  const ClassInfo* refClass = nullptr;  // the component an object field points at; nullptr: the object itself
};

/// Why `in` does not fit a field of `f`'s kind, or "" when it does.
std::string fieldMismatch(const FieldInfo& f, const FieldInput& in);

/// Per-frame hooks, as bits: the frame calls a component's hook only when its class overrides it.
enum HookBits : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookGui = 1u << 3,
  kHookFocus = 1u << 4,
};

/// A checked handle to any component: index + generation in the component table of the engine it names.
struct ComponentId {
  uint32_t index = 0;
  uint32_t generation = 0;
  uint32_t engineSlot = 0;  // the engine's (Engine::ofSlot); 0: none
  Component* tryGet() const;
  bool operator==(const ComponentId&) const = default;
};

/// A call of a published operation, bound to a control in the scene.
struct Binding {
  ComponentId target;
  std::string op;
  Args args;
};

/// What a component class publishes under exact names: operations and fields.
struct ClassInfo {
  std::string name;
  uint32_t hooks = ~0u;  // the HookBits the class overrides (all, when it cannot be told)
  std::map<std::string, std::function<void(Component&, const Args&)>, std::less<>> ops;
  std::map<std::string, FieldInfo, std::less<>> fields;
  /// The lists of calls a control makes (a button's "onClick"), by name.
  std::map<std::string, std::function<std::vector<Binding>&(Component&)>, std::less<>> events;
};

/// The base of every component. Hooks run on the main thread; a fault thrown in one is logged
/// with the class and hook name, and the frame goes on.
class Component {
 public:
  virtual ~Component() = default;
  virtual const ClassInfo& info() const = 0;

  Object& object() const { return *object_; }
  ObjectRef objectRef() const { return object_->ref(); }
  Engine& engine() const { return object_->engine(); }
  ComponentId id() const { return id_; }
  const std::string& className() const { return info().name; }

  bool enabled() const { return enabled_; }
  /// Enables or disables the component; it runs only while enabled and its object is active.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabledState_; }
  bool destroyed() const { return destroyed_; }

  // Hooks, in the order of a component's life.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onFixedUpdate(double /*dt*/) {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onGui(const GuiEvent&) {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onFocus(bool /*hasFocus*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// Brings `descendant` into view when this component hides part of its object's children (a paged
  /// list turning to the page that holds it); true when it did.
  virtual bool revealChild(Object& /*descendant*/) { return false; }

  /// Runs the published operation `op` now; faults when the class publishes no such operation.
  void call(std::string_view op, const Args& args = {});
  /// Runs `op` once after `delay` seconds of game time.
  void invoke(std::string op, double delay);
  /// Runs `op` after `first` seconds, then every `interval` seconds, until cancelled.
  void invokeRepeating(std::string op, double first, double interval);
  /// Cancels every pending call of `op` on this component.
  void cancelInvoke(std::string_view op);
  bool isInvoking(std::string_view op) const;
  /// Starts a routine owned by this component; `name` appears in fault lines.
  void startRoutine(std::string name, Routine routine);

 private:
  friend class Engine;
  friend class Object;
  Object* object_ = nullptr;
  ComponentId id_;
  bool enabled_ = true;
  bool awake_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool listed_ = false;              // runs this frame's hooks
  bool inLive_ = false;              // present in the engine's live list (until compacted)
  uint32_t hooks_ = ~0u;             // the class's overridden per-frame hooks (HookBits)
  const ClassInfo* info_ = nullptr;  // info(), kept when attached: lookups by class walk every component
  bool destroyed_ = false;
};

// Inline: every lookup by type asks it of each component it passes.
inline const ClassInfo* Object::infoOf(const Component& c) { return c.info_; }

/// Typed handle to a component of class T.
template <class T>
struct Ref {
  ComponentId id;
  Ref() = default;
  Ref(T* c) : id(c ? c->id() : ComponentId{}) {}  // NOLINT: implicit on purpose
  Ref(T& c) : id(c.id()) {}                       // NOLINT
  T* tryGet() const { return static_cast<T*>(id.tryGet()); }
  T& get() const {
    if (T* p = tryGet()) return *p;
    throw EngineFault("missing reference");
  }
  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  explicit operator bool() const { return tryGet() != nullptr; }
  /// The component's object, or an empty handle.
  ObjectRef object() const {
    T* p = tryGet();
    return p ? p->objectRef() : ObjectRef{};
  }
};

template <class T>
const ClassInfo& classInfo();

/// Collects the operations and fields that class T publishes, in T::describe.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& ci) : ci_(ci) {}
  void name(std::string n) { ci_.name = std::move(n); }

  void op(const char* n, void (T::*f)()) {
    ci_.ops[n] = [f](Component& c, const Args&) { (static_cast<T&>(c).*f)(); };
  }
  void op(const char* n, bool (T::*f)()) {
    ci_.ops[n] = [f](Component& c, const Args&) { (static_cast<T&>(c).*f)(); };
  }
  void op(const char* n, void (T::*f)(int32_t)) {
    ci_.ops[n] = [f](Component& c, const Args& a) { (static_cast<T&>(c).*f)(static_cast<int32_t>(argInt(a, 0))); };
  }
  void op(const char* n, void (T::*f)(float)) {
    ci_.ops[n] = [f](Component& c, const Args& a) { (static_cast<T&>(c).*f)(static_cast<float>(argFloat(a, 0))); };
  }
  void op(const char* n, void (T::*f)(bool)) {
    ci_.ops[n] = [f](Component& c, const Args& a) { (static_cast<T&>(c).*f)(argBool(a, 0)); };
  }
  void op(const char* n, std::function<void(T&, const Args&)> f) {
    ci_.ops[n] = [f](Component& c, const Args& a) { f(static_cast<T&>(c), a); };
  }

  void field(const char* n, ObjectRef T::*m) {
    FieldInfo f;
    f.objects = [m](Component& c) { return std::vector<ObjectRef>{static_cast<T&>(c).*m}; };
    f.setObjects = [m](Component& c, const std::vector<ObjectRef>& v) {
      static_cast<T&>(c).*m = v.empty() ? ObjectRef{} : v.front();
      return true;
    };
    ci_.fields[n] = std::move(f);
  }
  void field(const char* n, std::vector<ObjectRef> T::*m) {
    FieldInfo f;
    f.isArray = true;
    f.objects = [m](Component& c) { return static_cast<T&>(c).*m; };
    f.setObjects = [m](Component& c, const std::vector<ObjectRef>& v) {
      static_cast<T&>(c).*m = v;
      return true;
    };
    ci_.fields[n] = std::move(f);
  }
  template <class U>
  void field(const char* n, Ref<U> T::*m) {
    FieldInfo f;
    f.objects = [m](Component& c) { return std::vector<ObjectRef>{(static_cast<T&>(c).*m).object()}; };
    f.setObjects = [m](Component& c, const std::vector<ObjectRef>& v) {
      U* u = v.empty() || !v.front() ? nullptr : v.front()->template find<U>();
      static_cast<T&>(c).*m = u;
      return u != nullptr;
    };
    f.refClass = &classInfo<U>();
    ci_.fields[n] = std::move(f);
  }
  template <class U>
  void field(const char* n, std::vector<Ref<U>> T::*m) {
    FieldInfo f;
    f.isArray = true;
    f.objects = [m](Component& c) {
      std::vector<ObjectRef> out;
      for (auto& r : static_cast<T&>(c).*m) out.push_back(r.object());
      return out;
    };
    f.setObjects = [m](Component& c, const std::vector<ObjectRef>& v) {
      std::vector<Ref<U>> out;
      for (ObjectRef o : v) {
        U* u = o ? o->template find<U>() : nullptr;
        if (!u) return false;
        out.push_back(u);
      }
      static_cast<T&>(c).*m = std::move(out);
      return true;
    };
    f.refClass = &classInfo<U>();
    ci_.fields[n] = std::move(f);
  }
  /// A list of calls a control makes, which a scene file can fill by naming operations.
  void event(const char* n, std::vector<Binding> T::*m) {
    ci_.events[n] = [m](Component& c) -> std::vector<Binding>& { return static_cast<T&>(c).*m; };
  }
  /// A field read and set by name (bool, whole or real number, text, or a 2-, 3- or 4-vector).
  template <class V>
  void value(const char* n, V T::*m) {
    FieldInfo f;
    if constexpr (std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>) {
      constexpr int len = V::length();
      f.kind = len == 2 ? FieldKind::Vec2 : len == 3 ? FieldKind::Vec3 : FieldKind::Vec4;
      f.value = [m](Component& c) -> Value {
        const V& v = static_cast<T&>(c).*m;
        std::string out;
        for (int i = 0; i < len; ++i) {
          if (i) out.push_back(' ');
          out.append(describe(Value{double(v[i])}));
        }
        return out;
      };
      f.set = [m](Component& c, const FieldInput& in) {
        V& v = static_cast<T&>(c).*m;
        for (int i = 0; i < len; ++i) v[i] = static_cast<float>(in.numbers[size_t(i)]);
      };
    } else {
      f.kind = std::is_same_v<V, bool>       ? FieldKind::Bool
               : std::is_integral_v<V>       ? FieldKind::Integer
               : std::is_floating_point_v<V> ? FieldKind::Number
                                             : FieldKind::Text;
      f.value = [m](Component& c) -> Value {
        const V& v = static_cast<T&>(c).*m;
        if constexpr (std::is_same_v<V, bool>)
          return v;
        else if constexpr (std::is_integral_v<V>)
          return static_cast<int64_t>(v);
        else if constexpr (std::is_floating_point_v<V>)
          return static_cast<double>(v);
        else
          return std::string(v);
      };
      f.set = [m](Component& c, const FieldInput& in) {
        V& v = static_cast<T&>(c).*m;
        if constexpr (std::is_same_v<V, bool>)
          v = std::get<bool>(in.value);
        else if constexpr (std::is_integral_v<V>)
          v = static_cast<V>(argInt({in.value}, 0));
        else if constexpr (std::is_floating_point_v<V>)
          v = static_cast<V>(argFloat({in.value}, 0));
        else
          v = std::get<std::string>(in.value);
      };
    }
    ci_.fields[n] = std::move(f);
  }
  /// A field as above whose setting also runs `then` (a text's key looks its text up).
  template <class V>
  void value(const char* n, V T::*m, std::function<void(T&)> then) {
    value(n, m);
    FieldInfo& f = ci_.fields[n];
    f.set = [set = f.set, then](Component& c, const FieldInput& in) {
      set(c, in);
      then(static_cast<T&>(c));
    };
  }
  /// An enumeration read and set by its words, in the order of its values.
  template <class E>
  void choice(const char* n, E T::*m, const std::vector<std::string>& words) {
    FieldInfo f;
    f.kind = FieldKind::Choice;
    f.choices = words;
    f.value = [m, words](Component& c) -> Value { return words.at(static_cast<size_t>(static_cast<T&>(c).*m)); };
    f.set = [m, words](Component& c, const FieldInput& in) {
      const auto& w = std::get<std::string>(in.value);
      for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == w) static_cast<T&>(c).*m = static_cast<E>(i);
    };
    ci_.fields[n] = std::move(f);
  }
  /// A value computed by the component.
  void value(const char* n, std::function<Value(T&)> f) {
    FieldInfo fi;
    fi.value = [f](Component& c) { return f(static_cast<T&>(c)); };
    ci_.fields[n] = std::move(fi);
  }

 private:
  ClassInfo& ci_;
};

namespace detail {
// A hook counts as overridden unless T's name for it is plainly Component's own; one that cannot be
// looked at (not public) counts as overridden, so nothing is ever skipped by mistake.
// The arguments are a member's name and its type: they cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QUORVEL_HOOK_BIT(hook, Sig, bit)                              \
  if constexpr (requires { &T::hook; }) {                             \
    if constexpr (!std::is_same_v<decltype(&T::hook), Sig>) h |= bit; \
  } else {                                                            \
    h |= bit;                                                         \
  }
// NOLINTEND(bugprone-macro-parentheses)
template <class T>
constexpr uint32_t hooksOf() {
  uint32_t h = 0;
  QUORVEL_HOOK_BIT(onFixedUpdate, void(Component::*)(double), kHookFixedUpdate)
  QUORVEL_HOOK_BIT(onUpdate, void(Component::*)(), kHookUpdate)
  QUORVEL_HOOK_BIT(onLateUpdate, void(Component::*)(), kHookLateUpdate)
  QUORVEL_HOOK_BIT(onGui, void(Component::*)(const GuiEvent&), kHookGui)
  QUORVEL_HOOK_BIT(onFocus, void(Component::*)(bool), kHookFocus)
  return h;
}
#undef QUORVEL_HOOK_BIT
}  // namespace detail

/// The published class information of T, built once from T::describe.
template <class T>
const ClassInfo& classInfo() {
  static const ClassInfo ci = [] {
    ClassInfo info;
    ClassBuilder<T> b(info);
    T::describe(b);
    info.hooks = detail::hooksOf<T>();
    return info;
  }();
  return ci;
}

/// Base for concrete components: wires T's published class information.
template <class T>
class Behaviour : public Component {
 public:
  const ClassInfo& info() const override { return classInfo<T>(); }
};

}  // namespace engine
