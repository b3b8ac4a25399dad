/*
 * Keeps a table from published class name to class information and a maker function.
 * addComponent() looks a name up and calls its maker, while publishClass() adds further classes to
 * the same table.
 */
#include "platform/engine/class_registry.h"

#include <map>

#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"

namespace engine {

namespace {

// Built on first use, so a class can be published during static initialisation without depending
// on the order of source files.
std::map<std::string, ClassEntry, std::less<>>& table() {
  static std::map<std::string, ClassEntry, std::less<>> t = [] {
    std::map<std::string, ClassEntry, std::less<>> m;
    auto add = [&m]<class T>() {
      // The lambda captures nothing, so it converts to the plain function pointer that ClassEntry
      // holds.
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

// Publishing a name again replaces its entry. The table keeps the address of info, which must
// therefore outlive it.
void publishClass(const ClassInfo& info, Component& (*make)(Object&)) { table()[info.name] = {&info, make}; }

// The transparent comparator allows a search by string_view without building a string. Map nodes
// do not move, so the returned pointer survives later additions.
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

}  // namespace engine
