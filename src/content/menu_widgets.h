// Small builders for the 2D widgets of the splash and the main menu, placed in 1280×720 reference
// pixels with the origin at the bottom-left of the screen.
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace content::widgets {

using engine::ObjectRef;
using engine::Vec2;
using engine::Vec4;

/// A rect centred on `centre` (screen reference pixels) under a full-screen parent.
ObjectRef box(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size);
/// A rect that fills its parent.
ObjectRef fill(const std::string& name, ObjectRef parent);
/// A picture that takes no touches (backgrounds, cards, icons, lock marks).
ObjectRef picture(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size, Vec4 color,
                  const std::string& shape = "rect");
/// A text label.
ObjectRef label(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size, const std::string& text,
                float fontSize = 28, Vec4 color = {1, 1, 1, 1},
                engine::UiText::Align align = engine::UiText::Align::Center);
/// A pressable button with a caption, calling `op` on `target` with `args`.
ObjectRef button(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size, const std::string& caption,
                 Vec4 color, engine::ComponentId target, const std::string& op, engine::Args args = {},
                 const std::string& shape = "round");

inline constexpr Vec4 kPanelColor{0.08f, 0.1f, 0.14f, 0.92f};
inline constexpr Vec4 kButtonColor{0.16f, 0.45f, 0.78f, 1};
inline constexpr Vec4 kGoColor{0.18f, 0.62f, 0.3f, 1};
inline constexpr Vec4 kStopColor{0.75f, 0.25f, 0.2f, 1};
inline constexpr Vec4 kCoinColor{0.98f, 0.78f, 0.2f, 1};

}  // namespace content::widgets
