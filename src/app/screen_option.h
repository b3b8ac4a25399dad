// The --screen option: the logical screen a launch lays the UI out for.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/ui.h"

namespace app {

/// Reads "WxH[@RATIO][,touch][,safe=L:T:R:B]" (logical pixels, device pixel ratio, touch as the main
/// pointer, the safe area's insets from the left, top, right and bottom in logical pixels).
std::optional<engine::ScreenInfo> parseScreen(const std::string& text);

}  // namespace app
