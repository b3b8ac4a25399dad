/*
 * Builds menu objects by adding components to one placed object: picture, label and button each
 * start from box, which sets the rect, and then add what they show or react with. A button also
 * uses fill, to lay its caption over itself as a child. Each builder returns the outer object, so
 * a caller can add to it or parent more under it.
 */
#include "content/menu_widgets.h"

namespace content::widgets {

ObjectRef box(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size) {
  ObjectRef o = engine::engine().createObject(name, parent);
  auto& r = o->add<engine::UiRect>();
  // Anchor in the parent's corner, pivot in the middle: a 200×80 box at {640, 360} spans x 540 to
  // 740 and y 320 to 400.
  r.anchor = {0, 0};
  r.pivot = {0.5f, 0.5f};
  r.offset = centre;
  r.size = size;
  return o;
}

ObjectRef fill(const std::string& name, ObjectRef parent) {
  ObjectRef o = engine::engine().createObject(name, parent);
  o->add<engine::UiRect>().stretch = true;
  return o;
}

ObjectRef picture(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size, Vec4 color,
                  const std::string& shape) {
  ObjectRef o = box(name, parent, centre, size);
  auto& img = o->add<engine::UiImage>();
  img.color = color;
  img.touchTarget = false;
  img.shape = shape;
  return o;
}

ObjectRef label(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size, const std::string& text,
                float fontSize, Vec4 color, engine::UiText::Align align) {
  ObjectRef o = box(name, parent, centre, size);
  auto& t = o->add<engine::UiText>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.align = align;
  return o;
}

ObjectRef button(const std::string& name, ObjectRef parent, Vec2 centre, Vec2 size, const std::string& caption,
                 Vec4 color, engine::ComponentId target, const std::string& op, engine::Args args,
                 const std::string& shape) {
  ObjectRef o = box(name, parent, centre, size);
  auto& img = o->add<engine::UiImage>();
  img.color = color;
  img.shape = shape;
  o->add<engine::UiButton>().onClick.push_back({target, op, std::move(args)});
  if (!caption.empty()) {
    ObjectRef cap = fill("Caption", o);
    auto& t = cap->add<engine::UiText>();
    t.text = caption;
    // The text scales with the button's height: a height of 100 gives font size 42.
    t.fontSize = size.y * 0.42f;
  }
  return o;
}

}  // namespace content::widgets
