// The browser's stores: the page's IndexedDB (see platform/web/indexed_db_store.h).
#include "app/launch_store.h"

#include "platform/web/indexed_db_store.h"

namespace app {

LaunchStore openLaunchStore(const LaunchOptions&) {
  auto opened = web::openBrowserStores();
  LaunchStore s;
  s.store = std::move(opened.progress);
  s.preferences = std::move(opened.preferences);
  s.records = std::move(opened.records);
  s.message = std::move(opened.message);
  s.tellPlayer = !opened.persistent;  // progress that will not last is news for the player
  s.savesProgress = opened.persistent;
  return s;
}

}  // namespace app
