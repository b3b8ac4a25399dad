// Everything the player does that reaches the game, told as it happens: keys, pointer events, touches,
// the window's focus, the screen, and the controls pressed through the UI's own operations (the
// autopilot and the scenario runner press that way). A run's recording listens here; its replay feeds
// the same back through the same doors, frame by frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace engine {

class Object;
struct ScreenInfo;

class InputJournal {
 public:
  virtual ~InputJournal() = default;
  enum class Pointer : uint8_t { Down, Move, Up };

  /// A frame of `realDt` real seconds starts: what was heard since the last one belongs to it.
  virtual void frame(double realDt) = 0;
  /// The frame's last step ran; the engine stands as the next frame will find it.
  virtual void frameEnd() = 0;
  virtual void key(const std::string& name, bool down) = 0;
  virtual void pointer(Pointer kind, Vec2 position, int pointerId) = 0;
  virtual void touches(const std::vector<Touch>& touches) = 0;
  /// The window gained or lost the focus (an ad covering the game is the engine's own state).
  virtual void focus(bool hasFocus) = 0;
  virtual void screen(const ScreenInfo& screen) = 0;
  /// A button or toggle clicked, a slider dragged to `value` or let go, through the UI's operations.
  virtual void click(const Object& control) = 0;
  virtual void drag(const Object& control, float value) = 0;
  virtual void release(const Object& control) = 0;
};

}  // namespace engine
