/*
 * Turns platform events into the state that game code polls during a frame. Feeders check the lock
 * first: while it holds, keys and pointers only steer the free camera's look_ and touches are
 * dropped. Otherwise an event goes to the journal, if one is set, and then updates held state,
 * edges and event lists. endFrame() has to run after the game has polled, because it clears edges
 * and movement but keeps what is held.
 */
#include "platform/engine/input.h"

#include <iterator>

#include "platform/engine/fault.h"
#include "platform/engine/input_journal.h"

namespace engine {

float Input::axis(std::string_view name) const {
  if (withheld_) return 0;
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
  return 0;
}

const Touch& Input::touch(size_t i) const {
  // The bound comes from touches(), which is empty while withheld, so this faults then even with
  // fingers down.
  if (i >= touches().size()) throw EngineFault("no such touch");
  return touches_[i];
}

void Input::pressKey(const std::string& name) {
  if (locked()) {
    look_.held.insert(name);
    return;
  }
  if (journal) journal->key(name, true);
  // A repeated press of a held key makes no second down edge. Pressed and released within one
  // frame, a key is in both down_ and up_ but not in held_.
  if (held_.insert(name).second) down_.insert(name);
}

void Input::releaseKey(const std::string& name) {
  if (locked()) {
    look_.held.erase(name);
    return;
  }
  if (journal) journal->key(name, false);
  if (held_.erase(name)) up_.insert(name);
}

void Input::pointerMove(const Vec2& pos, int pointer) {
  if (locked()) return lookPointer(pos, pointer, false, false);
  if (journal) journal->pointer(InputJournal::Pointer::Move, pos, pointer);
  move(pos, pointer);
}

// The moves a press or a release implies are theirs: a journal hears the press or the release alone.
void Input::move(const Vec2& pos, int pointer) {
  if (pointer != kPrimaryPointer) {
    others_[pointer] = pos;
    pointer_.push_back({PointerEvent::Kind::Move, pos, pointer});
    return;
  }
  // Movement adds up until endFrame(): going from x 10 to 15 to 18 leaves 8, which axis() reports
  // as 0.8.
  mouseDelta_ += pos - mouse_;
  mouse_ = pos;
  pointer_.push_back({PointerEvent::Kind::Move, pos, pointer});
  if (mouseHeld_) gui_.push_back({GuiEvent::Type::Drag, pos});
}

void Input::pointerDown(const Vec2& pos, int pointer) {
  if (locked()) return lookPointer(pos, pointer, true, false);
  if (journal) journal->pointer(InputJournal::Pointer::Down, pos, pointer);
  if (pointer != kPrimaryPointer) {
    others_[pointer] = pos;
    pointer_.push_back({PointerEvent::Kind::Down, pos, pointer});
    return;
  }
  // This runs before mouseHeld_ is set, so the jump to the press position is a Move but not a
  // Drag.
  if (pos != mouse_) move(pos, kPrimaryPointer);
  mouseHeld_ = true;
  pointer_.push_back({PointerEvent::Kind::Down, pos, pointer});
  gui_.push_back({GuiEvent::Type::Press, pos});
}

void Input::pointerUp(const Vec2& pos, int pointer) {
  if (locked()) return lookPointer(pos, pointer, false, true);
  if (journal) journal->pointer(InputJournal::Pointer::Up, pos, pointer);
  if (pointer != kPrimaryPointer) {
    auto it = others_.find(pointer);
    // A finger without a known position gets its Up with no Move before it.
    if (it != others_.end() && it->second != pos) move(pos, pointer);
    others_.erase(pointer);
    pointer_.push_back({PointerEvent::Kind::Up, pos, pointer});
    return;
  }
  // The button still counts as held here, so the last stretch is queued as a Drag ahead of the
  // Release.
  if (pos != mouse_) move(pos, kPrimaryPointer);
  mouseHeld_ = false;
  pointer_.push_back({PointerEvent::Kind::Up, pos, pointer});
  gui_.push_back({GuiEvent::Type::Release, pos});
}

void Input::setTouches(std::vector<Touch> touches) {
  if (locked()) return;
  if (journal) journal->touches(touches);
  touches_ = std::move(touches);
}

// One finger or the mouse held drags the view round; two held spread or close it.
void Input::lookPointer(const Vec2& pos, int pointer, bool down, bool up) {
  auto spread = [this] {
    // Zero stands for "no pair", which the pinch test below relies on.
    if (lookPointers_.size() != 2) return 0.f;
    return glm::length(lookPointers_.begin()->second - std::next(lookPointers_.begin())->second);
  };
  auto it = lookPointers_.find(pointer);
  if (!down && it == lookPointers_.end()) return;  // a hover, or a press from before the replay
  const float before = spread();
  // A pointer that has just landed has no earlier position, so it adds no drag.
  if (lookPointers_.size() == 1 && it != lookPointers_.end()) look_.drag += pos - it->second;
  if (up)
    lookPointers_.erase(pointer);
  else
    lookPointers_[pointer] = pos;
  // The pinch needs a pair both before and after the event, so a second finger landing causes no
  // jump. Fingers going from 100 to 130 pixels apart add 30.
  if (lookPointers_.size() == 2 && before > 0) look_.pinch += spread() - before;
}

Input::Look Input::takeLook() {
  Look l = look_;
  // Only the movements are used up; the held keys stay until their release.
  look_.drag = {0, 0};
  look_.pinch = 0;
  return l;
}

void Input::resume(const Carried& c) {
  held_ = c.held;
  mouse_ = c.mouse;
  mouseHeld_ = c.mouseHeld;
  touches_ = c.touches;
  others_ = c.others;
}

void Input::endFrame() {
  down_.clear();
  up_.clear();
  mouseDelta_ = {0, 0};
  gui_.clear();
  pointer_.clear();
  // The touches outlast the frame, so without this a finger would report the same movement again
  // until the next setTouches().
  for (auto& t : touches_) t.delta = {0, 0};
}

}  // namespace engine
