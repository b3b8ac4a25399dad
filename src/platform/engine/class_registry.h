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

}  // namespace engine
