// The --screen option: the logical screen a launch lays the UI out for.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/ui.h"

namespace app {

/// Reads "WxH[@RATIO][,touch]" (logical pixels, device pixel ratio, touch as the main pointer).
std::optional<engine::ScreenInfo> parseScreen(const std::string& text);

}  // namespace app
