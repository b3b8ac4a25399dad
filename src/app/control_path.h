// A control named so that another launch of the same build finds it again: the names from its root
// down, "Canvas/Controls/EngineButton", with "#k" after a name that an earlier sibling shares and "~"
// before a root kept across scene loads.
#pragma once

#include <string>

#include "platform/engine/engine.h"

namespace app {

std::string controlPath(const engine::Object& o);
/// The live object at `path`, or an empty handle.
engine::ObjectRef findControl(const engine::Engine& e, const std::string& path);

}  // namespace app
