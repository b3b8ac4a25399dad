// The browser's progress store: the page's localStorage (see platform/web/local_storage_store.h).
#include "app/launch_store.h"

#include "platform/web/local_storage_store.h"

namespace app {

LaunchStore openLaunchStore(const LaunchOptions&) {
  auto opened = web::openBrowserStore();
  LaunchStore s;
  s.store = std::move(opened.store);
  s.preferences = std::move(opened.preferences);
  s.records = std::make_unique<engine::MemoryStore>();
  s.message = std::move(opened.message);
  s.tellPlayer = !opened.persistent;  // progress that will not last is news for the player
  s.savesProgress = opened.persistent;
  return s;
}

}  // namespace app
