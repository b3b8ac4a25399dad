/*
 * Maps published class names to their ClassInfo and a function that adds the component to an
 * object, and uses that information to fill object fields and event lists by name. One table,
 * filled with the engine's own classes on first use, serves every lookup, and publishClass extends
 * it. setReference and bindCall return a misfit as text, while addComponent throws.
 */
#include "platform/engine/class_registry.h"

#include <map>

#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"

namespace engine {

namespace {

// Being a local static, the table is complete before any caller touches it, even one running
// during static initialization.
std::map<std::string, ClassEntry, std::less<>>& table() {
  static std::map<std::string, ClassEntry, std::less<>> t = [] {
    std::map<std::string, ClassEntry, std::less<>> m;
    auto add = [&m]<class T>() {
      m[classInfo<T>().name] = {&classInfo<T>(), [](Object& o) -> Component& { return o.add<T>(); }};
    };
    add.operator()<UiRect>();
    add.operator()<UiImage>();
    add.operator()<UiText>();
    add.operator()<UiButton>();
    add.operator()<UiSlider>();
    add.operator()<UiToggle>();
    add.operator()<UiPointerEvents>();
    add.operator()<UiGrid>();
    add.operator()<UiGroup>();
    add.operator()<MeshRenderer>();
    add.operator()<SpotLight>();
    add.operator()<Camera>();
    add.operator()<AudioSource>();
    add.operator()<Collider>();
    return m;
  }();
  return t;
}

}  // namespace

// Publishing a name again replaces its entry. Only the address of `info` is kept, so it must
// outlive the table, as the static from classInfo<T>() does.
void publishClass(const ClassInfo& info, Component& (*make)(Object&)) { table()[info.name] = {&info, make}; }

const ClassEntry* findClass(std::string_view name) {
  auto it = table().find(name);
  return it == table().end() ? nullptr : &it->second;
}

std::vector<std::string> publishedClassNames() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : table()) out.push_back(name);
  return out;
}

Component& addComponent(Object& o, std::string_view name) {
  const ClassEntry* c = findClass(name);
  if (!c) {
    std::string msg = "no component class named '";
    msg.append(name).append("'");
    throw EngineFault(msg);
  }
  return c->make(o);
}

std::string setReference(Component& c, std::string_view field, const std::vector<ObjectRef>& objects) {
  const ClassInfo& info = c.info();
  auto f = info.fields.find(field);
  if (f == info.fields.end() || !f->second.setObjects)
    return info.name + " has no object field \"" + std::string(field) + "\"";
  if (!f->second.isArray && objects.size() != 1) return "should name one object";
  if (f->second.setObjects(c, objects)) return {};
  // The setter only says that it failed, so the objects are walked again to name those lacking the
  // component. By now a single Ref field has been cleared, while a list of them keeps its old
  // content.
  std::string names;
  for (ObjectRef o : objects)
    if (Object* p = o.tryGet(); p && f->second.refClass && !p->findByClass(f->second.refClass->name))
      names += (names.empty() ? "\"" : ", \"") + p->name() + "\"";
  return "object " + names + " has no " + (f->second.refClass ? f->second.refClass->name : "such component");
}

std::string bindCall(Component& source, std::string_view event, const Component& target, std::string_view op,
                     Args args) {
  const ClassInfo& info = source.info();
  auto e = info.events.find(event);
  if (e == info.events.end()) return info.name + " makes no calls named \"" + std::string(event) + "\"";
  if (!target.info().ops.count(op)) return target.className() + " has no operation \"" + std::string(op) + "\"";
  // Appends without looking for duplicates, so binding twice leaves two entries. The target is
  // held by id, not by pointer.
  e->second(source).push_back({target.id(), std::string(op), std::move(args)});
  return {};
}

}  // namespace engine
