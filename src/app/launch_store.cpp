// The desktop's progress store: SQLite in the player's data folder, or in a temporary one.
#include "app/launch_store.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/engine/sqlite_store.h"

namespace app {

LaunchStore openLaunchStore(const LaunchOptions& options) {
  LaunchStore s;
  if (options.temporaryStore) {
    char tmpl[] = "/tmp/quorvel-run-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary folder for the store");
    s.dataDir = tmpl;
    s.removeDataDir = true;
  } else {
    s.dataDir = engine::resolveDataDir(options.dataDir);
  }
  auto opened = engine::openProgressStore(s.dataDir);
  s.store = std::move(opened.store);
  s.preferences = std::make_unique<engine::MemoryStore>();
  s.message = std::move(opened.message);
  s.savesProgress = opened.outcome != engine::StoreOpenOutcome::MemoryOnly;
  s.tellPlayer = opened.movedAside.has_value() || !s.savesProgress;
  return s;
}

}  // namespace app
