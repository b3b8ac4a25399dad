#include "state/store_notice.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace state {

namespace {

// Anchor and pivot are both the top centre, so an offset of {0, -33} puts the box's top edge 33
// units below its parent's.
engine::ObjectRef box(engine::Engine& e, const char* name, engine::ObjectRef parent, engine::Vec2 offset,
                      engine::Vec2 size) {
  engine::ObjectRef o = e.createObject(name, parent);
  auto& r = o->add<engine::UiRect>();
  r.anchor = {0.5f, 1.0f};
  r.pivot = {0.5f, 1.0f};
  r.offset = offset;
  r.size = size;
  return o;
}

bool drawsUi(const engine::Object& o) {
  if (o.find<engine::UiRect>()) return true;
  return std::any_of(o.children().begin(), o.children().end(), [](engine::ObjectRef c) {
    const engine::Object* p = c.tryGet();
    return p && drawsUi(*p);
  });
}

engine::UiText& caption(engine::ObjectRef o, const std::string& s, float size) {
  auto& t = o->add<engine::UiText>();
  t.text = s;
  t.fontSize = size;
  return t;
}

}  // namespace

void StoreNotice::describe(engine::ClassBuilder<StoreNotice>& c) {
  c.name("StoreNotice");
  // Said in the language spoken now: a notice put up before the texts were chosen follows them.
  c.value("text", std::function<engine::Value(StoreNotice&)>([](StoreNotice& n) -> engine::Value {
            return n.engine().strings().text(n.titleKey_) + ": " + n.why_;
          }));
}

engine::ObjectRef StoreNotice::show(engine::Engine& e, const std::string& why, const std::string& titleKey) {
  const std::string title = e.strings().text(titleKey);
  engine::ObjectRef root = e.createObject("StoreNotice");
  root->add<engine::UiRect>().stretch = true;
  // Top centre, below the row of banners and the balance; it takes no touches, so nothing under
  // it is blocked.
  engine::ObjectRef card = box(e, "Card", root, {0, -66}, {620, 60});
  auto& img = card->add<engine::UiImage>();
  img.color = {0.55f, 0.12f, 0.1f, 0.92f};
  img.touchTarget = false;
  img.shape = "round";
  caption(box(e, "Title", card, {0, -4}, {600, 28}), title, 24).key = titleKey;
  std::string reason = why.size() > 90 ? why.substr(0, 87) + "..." : why;
  caption(box(e, "Reason", card, {0, -33}, {600, 22}), reason, 17);
  auto& n = root->add<StoreNotice>();
  n.why_ = why;
  n.titleKey_ = titleKey;
  n.until = e.time().unscaledNow + kShownSeconds;
  e.keepAcrossLoads(root);
  return root;
}

void StoreNotice::onUpdate() {
  engine::Engine& e = engine();
  if (e.time().unscaledNow >= until) {
    e.destroy(objectRef());
    return;
  }
  // The UI draws roots in order: a scene loaded after the notice (the menu after the splash) would
  // cover it, so it is made again after that scene's roots, for the time it has left.
  const std::vector<engine::ObjectRef> roots = e.roots();
  auto me = std::find(roots.begin(), roots.end(), objectRef());
  const bool covered = std::any_of(me == roots.end() ? me : me + 1, roots.end(), [](engine::ObjectRef r) {
    const engine::Object* o = r.tryGet();
    return o && !o->find<StoreNotice>() && drawsUi(*o);
  });
  if (!covered) return;
  show(e, why_, titleKey_)->get<StoreNotice>().until = until;
  e.destroy(objectRef());
}

}  // namespace state
