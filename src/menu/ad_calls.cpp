#include "menu/ad_calls.h"

#include "platform/engine/engine.h"

namespace menu {

void callAdManager(std::initializer_list<const char*> ops) {
  // Reached by its published operations, so the menu and the manager share only the names.
  engine::Component* ads = engine::engine().findComponent("Ads_Manager");
  if (!ads) return;
  for (const char* op : ops) ads->call(op);
}

}  // namespace menu
