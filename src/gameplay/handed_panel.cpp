#include "gameplay/handed_panel.h"

#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace gameplay {

void HandedPanel::describe(engine::ClassBuilder<HandedPanel>& c) {
  c.name("HandedPanel");
  c.field("panels", &HandedPanel::panels);
  c.field("kept", &HandedPanel::kept);
  c.value("mirrored",
          std::function<engine::Value(HandedPanel&)>([](HandedPanel& h) -> engine::Value { return h.mirrored(); }));
}

void HandedPanel::onStart() {
  // Chosen in the menu, so it holds for the whole of a level: the panel is laid once, at its start.
  if (mirrored_ || !state::leftHanded(engine())) return;
  for (engine::ObjectRef r : panels)
    if (engine::Object* o = r.tryGet()) engine::mirrorHorizontally(*o);
  // Mirrored twice is as laid: the kept ones go back, with what lies below them.
  for (engine::ObjectRef r : kept)
    if (engine::Object* o = r.tryGet()) {
      engine::mirrorOne(*o);
      engine::mirrorHorizontally(*o);
    }
  mirrored_ = true;
}

}  // namespace gameplay
