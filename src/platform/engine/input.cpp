#include "platform/engine/input.h"

#include "platform/engine/fault.h"

namespace engine {

float Input::axis(std::string_view name) const {
  if (withheld_) return 0;
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
  return 0;
}

const Touch& Input::touch(size_t i) const {
  if (i >= touches().size()) throw EngineFault("no such touch");
  return touches_[i];
}

void Input::pressKey(const std::string& name) {
  if (held_.insert(name).second) down_.insert(name);
}

void Input::releaseKey(const std::string& name) {
  if (held_.erase(name)) up_.insert(name);
}

void Input::pointerMove(const Vec2& pos, int pointer) {
  if (pointer != kPrimaryPointer) {
    others_[pointer] = pos;
    pointer_.push_back({PointerEvent::Kind::Move, pos, pointer});
    return;
  }
  mouseDelta_ += pos - mouse_;
  mouse_ = pos;
  pointer_.push_back({PointerEvent::Kind::Move, pos, pointer});
  if (mouseHeld_) gui_.push_back({GuiEvent::Type::Drag, pos});
}

void Input::pointerDown(const Vec2& pos, int pointer) {
  if (pointer != kPrimaryPointer) {
    others_[pointer] = pos;
    pointer_.push_back({PointerEvent::Kind::Down, pos, pointer});
    return;
  }
  if (pos != mouse_) pointerMove(pos);
  mouseHeld_ = true;
  pointer_.push_back({PointerEvent::Kind::Down, pos, pointer});
  gui_.push_back({GuiEvent::Type::Press, pos});
}

void Input::pointerUp(const Vec2& pos, int pointer) {
  if (pointer != kPrimaryPointer) {
    auto it = others_.find(pointer);
    if (it != others_.end() && it->second != pos) pointerMove(pos, pointer);
    others_.erase(pointer);
    pointer_.push_back({PointerEvent::Kind::Up, pos, pointer});
    return;
  }
  if (pos != mouse_) pointerMove(pos);
  mouseHeld_ = false;
  pointer_.push_back({PointerEvent::Kind::Up, pos, pointer});
  gui_.push_back({GuiEvent::Type::Release, pos});
}

void Input::endFrame() {
  down_.clear();
  up_.clear();
  mouseDelta_ = {0, 0};
  gui_.clear();
  pointer_.clear();
  for (auto& t : touches_) t.delta = {0, 0};
}

}  // namespace engine
