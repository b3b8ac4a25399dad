// The desktop's progress store: SQLite in the player's data folder, or in a temporary one.
#include "app/launch_store.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/sqlite/sqlite_store.h"

namespace app {

LaunchStore openLaunchStore(const LaunchOptions& options) {
  LaunchStore s;
  if (options.temporaryStore) {
    char tmpl[] = "/tmp/quorvel-run-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, hence a local array and not a literal.
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a temporary folder for the store");
    s.dataDir = tmpl;
    // Game's destructor deletes the folder when this is set.
    s.removeDataDir = true;
  } else {
    s.dataDir = engine::resolveDataDir(options.dataDir);
  }
  auto folder = engine::openDataFolder(s.dataDir);
  auto& opened = folder.progress;
  s.store = std::move(opened.store);
  s.preferences = std::move(folder.preferences.store);
  s.records = std::move(folder.records.store);
  s.message = std::move(opened.message);
  s.besideMessages = {std::move(folder.preferences.message), std::move(folder.records.message)};
  s.savesProgress = opened.outcome != engine::StoreOpenOutcome::MemoryOnly;
  // Set for a store file moved aside, for progress held in memory only, and for dropped values.
  s.tellPlayer = opened.movedAside.has_value() || !s.savesProgress || !opened.dropped.empty();
  // Keys a and b that held 1 and x read "a held 1, b held x"; the closing clause is added once,
  // after the loop.
  for (const auto& [key, stored] : opened.dropped)
    s.droppedNotice += (s.droppedNotice.empty() ? "" : ", ") + key + " held " + stored;
  if (!s.droppedNotice.empty()) s.droppedNotice += ": dropped, the rest of the progress is kept";
  return s;
}

}  // namespace app
