// Input state: keys, pointer, touches, the named axes and the GUI event stream of press, drag and release.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class InputJournal;

/// One finger on the screen, in screen pixels (origin bottom-left, as the engine reports it).
struct Touch {
  int id = 0;
  Vec2 position{0, 0};
  Vec2 delta{0, 0};  // movement since the last frame
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

/// An event of the GUI event stream.
struct GuiEvent {
  enum class Type { Press, Drag, Release, Other } type = Type::Other;
  Vec2 position{0, 0};
};

/// What the platform feeds in between frames and what game code polls during a frame.
/// Positions are screen pixels with the origin at the bottom-left.
class Input {
 public:
  // Polled by game code. Key names are those of the key-binding help text: "E", "Space", "Alpha2", ...
  // While withheld (something covers the game) every key, touch and drag reads as none.
  bool key(std::string_view name) const { return !withheld_ && held_.count(std::string(name)) != 0; }
  bool keyDown(std::string_view name) const { return !withheld_ && down_.count(std::string(name)) != 0; }
  bool keyUp(std::string_view name) const { return !withheld_ && up_.count(std::string(name)) != 0; }
  /// Whether any key is held or was let go in this frame (a cheap test before asking for keys by name).
  bool anyKey() const { return !withheld_ && (!held_.empty() || !up_.empty()); }
  /// "Mouse X" and "Mouse Y": the pointer's movement in this frame (pixels × 0.1); other names read 0.
  float axis(std::string_view name) const;
  const Vec2& mousePosition() const { return mouse_; }
  bool mouseButton() const { return !withheld_ && mouseHeld_; }
  const std::vector<Touch>& touches() const { return withheld_ ? none_ : touches_; }
  size_t touchCount() const { return touches().size(); }
  /// The first touch; faults when no finger touches the screen.
  const Touch& touch(size_t i) const;
  const std::vector<GuiEvent>& guiEvents() const { return withheld_ ? noEvents_ : gui_; }

  /// The game gets no input while something covers it (a full-screen ad): the platform's input is
  /// still followed, so what is held when the cover goes reads as held, but no edge of the covered
  /// frames reaches the game.
  void setWithheld(bool on) { withheld_ = on; }
  bool withheld() const { return withheld_; }

  // Fed by the platform (window, browser, scenario runner).
  void pressKey(const std::string& name);
  void releaseKey(const std::string& name);
  /// Pointer 0 is the mouse or the first finger: it alone moves the mouse position, holds the mouse button
  /// and makes GUI events. Further fingers (ids 1 and up) reach only the UI's pointer events.
  static constexpr int kPrimaryPointer = 0;
  void pointerMove(const Vec2& pos, int pointer = kPrimaryPointer);
  void pointerDown(const Vec2& pos, int pointer = kPrimaryPointer);
  void pointerUp(const Vec2& pos, int pointer = kPrimaryPointer);
  void setTouches(std::vector<Touch> touches);

  /// Raw pointer events of this frame, in order, for the UI's hit tests.
  struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position;
    int pointer = kPrimaryPointer;
  };
  const std::vector<PointerEvent>& pointerEvents() const { return pointer_; }

  /// Clears the edges and movements of the frame that just ended.
  void endFrame();

  /// Hears everything the player does that reaches the game (a run's recording); none by default.
  InputJournal* journal = nullptr;

  /// What stays held from one frame to the next: a run that starts mid-launch starts with it.
  struct Carried {
    std::set<std::string> held;
    Vec2 mouse{0, 0};
    bool mouseHeld = false;
    std::vector<Touch> touches;
    std::map<int, Vec2> others;
  };
  Carried carried() const { return {held_, mouse_, mouseHeld_, touches_, others_}; }
  /// Takes `c` as what is held, with no edge of its own (between frames).
  void resume(const Carried& c);

  /// While locked (a run plays back) the platform's keys, pointer and touches are dropped; the playback
  /// feeds its own inside a Feeding scope. What was dropped moves the watcher's free camera instead.
  void setLocked(bool on) {
    locked_ = on;
    if (!on) look_ = {}, lookPointers_.clear();
  }
  bool locked() const { return locked_ && !feeding_; }
  /// Whether what is fed now is the playback's own (locked, inside a Feeding scope).
  bool playbackFeeding() const { return locked_ && feeding_; }
  /// The free camera's input while locked: one pointer's drag, the spread of two (a pinch) and the keys
  /// held. The drag and the pinch are taken once a frame by the camera.
  struct Look {
    Vec2 drag{0, 0};
    float pinch = 0;
    std::set<std::string> held;
  };
  const Look& look() const { return look_; }
  Look takeLook();
  class Feeding {
   public:
    explicit Feeding(Input& in) : in_(in), was_(in.feeding_) { in_.feeding_ = true; }
    ~Feeding() { in_.feeding_ = was_; }
    Feeding(const Feeding&) = delete;
    Feeding& operator=(const Feeding&) = delete;

   private:
    Input& in_;
    bool was_;
  };

 private:
  void move(const Vec2& pos, int pointer);
  std::set<std::string> held_, down_, up_;
  Vec2 mouse_{0, 0};
  Vec2 mouseDelta_{0, 0};
  bool mouseHeld_ = false;
  std::vector<Touch> touches_;
  std::vector<GuiEvent> gui_;
  std::vector<PointerEvent> pointer_;
  std::map<int, Vec2> others_;  // where the fingers other than the primary one are
  void lookPointer(const Vec2& pos, int pointer, bool down, bool up);
  Look look_;
  std::map<int, Vec2> lookPointers_;
  bool withheld_ = false;
  bool locked_ = false, feeding_ = false;
  static inline const std::vector<Touch> none_{};
  static inline const std::vector<GuiEvent> noEvents_{};
};

}  // namespace engine
