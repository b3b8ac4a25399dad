// Component classes by their published name, so a scene file can name what an object carries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

/// How to make one published class.
struct ClassEntry {
  const ClassInfo* info = nullptr;
  Component& (*make)(Object&) = nullptr;
};

/// Adds a component class under its published name (the engine's widgets and looks are there from the start).
void publishClass(const ClassInfo& info, Component& (*make)(Object&));
template <class T>
void publishClass() {
  publishClass(classInfo<T>(), [](Object& o) -> Component& { return o.add<T>(); });
}

/// The class published as `name`, or nullptr.
const ClassEntry* findClass(std::string_view name);
/// Every published class name, sorted (for messages).
std::vector<std::string> publishedClassNames();
/// Adds a component of the class published as `name` to `o`; faults when there is none.
Component& addComponent(Object& o, std::string_view name);

/// Sets the published object field `field` of `c` to `objects` (one object unless the field is a list).
/// Returns why it cannot ("" when done): no such object field, a count that does not fit, or an object
/// without the component the field points at.
std::string setReference(Component& c, std::string_view field, const std::vector<ObjectRef>& objects);
/// Adds a call of `target`'s published operation `op` to the event list `event` of `source` (a button's
/// "onClick"). Returns why it cannot ("" when done).
std::string bindCall(Component& source, std::string_view event, const Component& target, std::string_view op,
                     Args args = {});

}  // namespace engine
