// Pointer events from any front-end (the mouse, each finger) on their way into the game. What is drawn
// over the game (the ads) looks at every press first; a press it takes belongs to it until that pointer
// is let go, so the widgets under it never see any of it.
#pragma once

#include <functional>
#include <set>

#include "platform/engine/input.h"

namespace engine {

class Engine;
class Ui;

class PointerRouter {
 public:
  /// Looks at a press at `pos` (device pixels) on the screen `ui` lays out for; true when the press was
  /// the overlay's.
  using Overlay = std::function<bool(Vec2 pos, const Ui& ui)>;

  explicit PointerRouter(Overlay overlay) : overlay_(std::move(overlay)) {}

  /// A press of `pointer` at `pos` (screen pixels, origin bottom-left).
  void down(Engine& e, Vec2 pos, int pointer = Input::kPrimaryPointer);
  void move(Engine& e, Vec2 pos, int pointer = Input::kPrimaryPointer);
  void up(Engine& e, Vec2 pos, int pointer = Input::kPrimaryPointer);
  /// Whether `pointer` is held down on the overlay.
  bool onOverlay(int pointer) const { return taken_.count(pointer) != 0; }

 private:
  Overlay overlay_;
  std::set<int> taken_;  // pointers whose press the overlay took
};

}  // namespace engine
