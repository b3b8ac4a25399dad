#include "menu/level_pages.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"

namespace menu {

void LevelPages::describe(engine::ClassBuilder<LevelPages>& c) {
  c.name("LevelPages");
  c.op("nextPage", &LevelPages::nextPage);
  c.op("previousPage", &LevelPages::previousPage);
  c.op("showPage", &LevelPages::showPage);
  c.field("pages", &LevelPages::pages);
  c.field("previousButton", &LevelPages::previousButton);
  c.field("nextButton", &LevelPages::nextButton);
  c.field("label", &LevelPages::label);
  c.value("page", &LevelPages::page);
}

namespace {
// Longer than a tile is wide, so a swipe never starts and ends on one tile (which would also be a tap
// on it); mostly sideways, so a finger wandering up or down turns nothing.
constexpr float kSwipeLength = 120;  // reference px
constexpr float kSwipeSlant = 1.5f;  // sideways at least this many times as far as up or down
}  // namespace

void LevelPages::nextPage() { showPage(page + 1); }
void LevelPages::previousPage() { showPage(page - 1); }

void LevelPages::showPage(int k) {
  if (pages.empty()) return;
  // With five pages, 5 becomes 4 and -1 becomes 0, so stepping past either end stays put.
  page = std::clamp(k, 0, static_cast<int>(pages.size()) - 1);
  for (size_t i = 0; i < pages.size(); ++i) pages[i]->setActive(static_cast<int>(i) == page);
  if (engine::Object* p = previousButton.tryGet()) p->setActive(page > 0);
  if (engine::Object* n = nextButton.tryGet()) n->setActive(page + 1 < static_cast<int>(pages.size()));
  if (engine::UiText* t = label.tryGet()) t->text = std::to_string(page + 1) + " / " + std::to_string(pages.size());
}

bool LevelPages::revealChild(engine::Object& descendant) {
  // Climbs from the object itself, so a page passed in directly matches too.
  for (engine::Object* o = &descendant; o; o = o->parent().tryGet())
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i].tryGet() == o) {
        showPage(static_cast<int>(i));
        return true;
      }
  return false;
}

void LevelPages::onUpdate() {
  engine::Engine& e = engine();
  for (const auto& ev : e.input().pointerEvents()) {
    if (ev.pointer != engine::Input::kPrimaryPointer) continue;
    using Kind = engine::Input::PointerEvent::Kind;
    if (ev.kind == Kind::Down) {
      swipeFrom_ = ev.position;
      swiping_ = true;
    } else if (ev.kind == Kind::Up && swiping_) {
      swiping_ = false;
      const engine::Vec2 d = ev.position - swipeFrom_;
      if (std::fabs(d.x) < kSwipeLength * e.ui().scale() || std::fabs(d.x) < kSwipeSlant * std::fabs(d.y)) continue;
      // The page follows the finger: pulled to the left, the next page comes in from the right.
      if (d.x < 0)
        nextPage();
      else
        previousPage();
    }
  }
}

void LevelPages::onEnable() {
  swiping_ = false;
  // A page's tiles hold each level's button first; the last page with an open one is where play goes on.
  int furthest = 0;
  for (size_t i = 0; i < pages.size(); ++i)
    for (engine::ObjectRef tile : pages[i]->children())
      if (tile->childCount() > 0 && tile->child(0)->activeSelf()) furthest = static_cast<int>(i);
  showPage(furthest);
}

}  // namespace menu
