#include "menu/lock_notice.h"

#include "platform/engine/engine.h"

#include <string>

namespace menu {

void LockNotice::describe(engine::ClassBuilder<LockNotice>& c) {
  c.name("LockNotice");
  c.field("notice", &LockNotice::notice);
  c.field("text", &LockNotice::text);
  c.op("tell", &LockNotice::tell);
  c.op("hide", &LockNotice::hide);
}

void LockNotice::tell(int32_t level) {
  // Levels open one after another: finishing the one before opens this one.
  text->text = engine().strings().format("menu.level_locked", {std::to_string(level), std::to_string(level - 1)});
  notice->setActive(true);
  cancelInvoke("hide");
  invoke("hide", seconds);
}

void LockNotice::hide() { notice->setActive(false); }

}  // namespace menu
