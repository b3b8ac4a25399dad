/*
 * Turns one key press into at most one call on the menu controller or the access page. The panels
 * are tested in a fixed order and the first one shown wins, so each press undoes a single step.
 */
#include "menu/back_key.h"

#include "menu/access_settings.h"
#include "menu/gui_manager.h"
#include "platform/engine/engine.h"

namespace menu {

void BackKey::describe(engine::ClassBuilder<BackKey>& c) {
  c.name("BackKey");
  c.op("back", &BackKey::back);
}

void BackKey::onUpdate() {
  if (engine().input().keyDown("Escape")) back();
}

void BackKey::back() {
  GuiManager* g = GuiManager::instance.tryGet();
  if (!g) return;
  auto shown = [](const engine::ObjectRef& r) {
    const engine::Object* o = r.tryGet();
    return o && o->activeInHierarchy();
  };
  // The topmost panel first; the loading screen has no way back.
  if (shown(g->loadPanel)) return;
  AccessSettings* access = nullptr;
  // The last live component is taken; with none, access stays null and its branch is passed over.
  for (AccessSettings* a : engine().liveComponents<AccessSettings>()) access = a;
  if (shown(g->quitPanel))
    g->closeQuit();
  else if (access && access->shown())
    access->close();
  else if (shown(g->settingPanel))
    g->closeSetting();
  else if (shown(g->LevelPanel))
    g->closeLevelPanel();
  else if (shown(g->TrainPanel))
    g->closeTrainPanel();
  else if (shown(g->MainMenu))
    g->quit();
}

}  // namespace menu
