// What is on screen at a moment, as a player would see and touch it: every visible element with its
// rect in logical pixels (origin top-left), banners and the interstitial included, and the text of
// labels and buttons with whether it fits. Written by the scenario step {"layout": FILE} and read by
// the layout checks.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace app {

struct LayoutElement {
  std::string name;  // the object's path ("Canvas/MainPanel/MainMenu/PlayButton"), "Banner.<unit>", "Interstitial"
  std::string kind;  // button, slider, toggle, label, image, panel, banner, interstitial
  float x = 0, y = 0, w = 0, h = 0;  // logical pixels, origin top-left
  bool taps = false;                 // a tap at its centre reaches it
  bool live = false;                 // a control that takes presses now (wherever they land)
  bool fullScreen = false;           // a panel stretched over the whole screen
  bool hasText = false;              // a label, or a button with a caption
  std::string text;                  // the text shown (a button's: its caption's)
  bool fits = true;                  // the text fits its rect at its size, in the UI's font
  float em = 0;                      // the em of its text, logical pixels (negative: the font is unread)
  engine::ObjectRef object;          // empty for ads
  // Where its lines are drawn (logical pixels): aligned as the text is, the block centred on the height.
  float inkX = 0, inkY = 0, inkW = 0, inkH = 0;
};

struct LayoutSnapshot {
  engine::ScreenInfo screen;
  std::vector<LayoutElement> elements;  // in drawing order, ads last
};

/// The elements on screen now.
LayoutSnapshot layoutSnapshot(engine::Engine& e);
/// The snapshot in the form the scenario step writes.
nlohmann::json layoutJson(const LayoutSnapshot& s);

}  // namespace app
