#include "menu/level_pages.h"

#include <algorithm>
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

void LevelPages::nextPage() { showPage(page + 1); }
void LevelPages::previousPage() { showPage(page - 1); }

void LevelPages::showPage(int k) {
  if (pages.empty()) return;
  page = std::clamp(k, 0, static_cast<int>(pages.size()) - 1);
  for (size_t i = 0; i < pages.size(); ++i) pages[i]->setActive(static_cast<int>(i) == page);
  if (engine::Object* p = previousButton.tryGet()) p->setActive(page > 0);
  if (engine::Object* n = nextButton.tryGet()) n->setActive(page + 1 < static_cast<int>(pages.size()));
  if (engine::UiText* t = label.tryGet()) t->text = std::to_string(page + 1) + " / " + std::to_string(pages.size());
}

bool LevelPages::revealChild(engine::Object& descendant) {
  for (engine::Object* o = &descendant; o; o = o->parent().tryGet())
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i].tryGet() == o) {
        showPage(static_cast<int>(i));
        return true;
      }
  return false;
}

void LevelPages::onEnable() {
  // A page's tiles hold each level's button first; the last page with an open one is where play goes on.
  int furthest = 0;
  for (size_t i = 0; i < pages.size(); ++i)
    for (engine::ObjectRef tile : pages[i]->children())
      if (tile->childCount() > 0 && tile->child(0)->activeSelf()) furthest = static_cast<int>(i);
  showPage(furthest);
}

}  // namespace menu
