// The engine's names for the keys of the keyboard ("E", "Space", "PageUp", "Alpha2", ...).
#pragma once

#include <string>

namespace window {

/// The engine's name of GLFW key code `key`, or "" for a key the engine has no name for.
std::string keyName(int key);

}  // namespace window
