#include "gameplay/panel_guard.h"

#include "platform/engine/ui.h"

namespace gameplay {

void PanelGuard::describe(engine::ClassBuilder<PanelGuard>& c) {
  c.name("PanelGuard");
  c.field("panel", &PanelGuard::panel);
  c.field("covers", &PanelGuard::covers);
  c.field("hints", &PanelGuard::hints);
  c.value("covered", std::function<engine::Value(PanelGuard&)>([](PanelGuard& g) { return g.covered(); }));
}

bool PanelGuard::covered() const {
  for (const engine::ObjectRef& c : covers)
    if (const engine::Object* o = c.tryGet(); o && o->activeInHierarchy()) return true;
  return false;
}

void PanelGuard::onStart() { apply(); }

// Late, after the frame's presses and delayed calls have opened or closed cards, so the next frame's
// presses already meet the new state.
void PanelGuard::onLateUpdate() { apply(); }

void PanelGuard::apply() {
  const bool up = covered();
  engine::Object* p = panel.tryGet();
  // A hidden panel (the level has ended) takes its hints with it.
  const bool hide = up || !p || !p->activeInHierarchy();
  if (p) {
    engine::UiGroup* g = p->find<engine::UiGroup>();
    if (!g) g = &p->add<engine::UiGroup>();
    g->interactable = !up;
    g->alpha = up ? dimmedAlpha : 1;
  }
  if (engine::Object* h = hints.tryGet(); h && h->activeSelf() == hide) h->setActive(!hide);
}

}  // namespace gameplay
