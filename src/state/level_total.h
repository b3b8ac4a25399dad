// The number of levels, set by the menu and read by the gameplay: shared state, not the menu's own.
#pragma once

#include <cstdint>

namespace state {

/// Number of levels: the menu's lock marks + 1, set when the menu is created and kept for the launch;
/// 0 before. The menu publishes it as `GuiManager.totalLevel`.
inline int32_t totalLevel = 0;

}  // namespace state
