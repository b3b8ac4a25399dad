#include "menu/level_marks.h"

#include "platform/engine/engine.h"
#include "state/progress_keys.h"

namespace menu {

void LevelMarks::describe(engine::ClassBuilder<LevelMarks>& c) {
  c.name("LevelMarks");
  c.field("marks", &LevelMarks::marks);
}

void LevelMarks::onEnable() {
  // "LevelPlayed" is the highest level finished; levels open one after another, so all below it are too.
  const int32_t played = state::read(engine(), state::kLevelPlayed);
  for (size_t i = 0; i < marks.size(); ++i)
    if (engine::Object* m = marks[i].tryGet()) m->setActive(static_cast<int64_t>(i) < played);
}

}  // namespace menu
