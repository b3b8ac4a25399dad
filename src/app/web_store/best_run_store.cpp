// The page's best runs: in the records object store of its IndexedDB (platform/web/page_runs.h).
#include "app/best_run_store.h"

#include "platform/web/page_runs.h"

namespace app {

namespace {
std::string keyOf(int level) { return "level." + std::to_string(level) + ".best_run"; }
}  // namespace

std::optional<std::string> readBestRun(const std::filesystem::path&, int level) { return web::storedRun(keyOf(level)); }

void keepBestRun(const std::filesystem::path&, int level, const std::string& bytes) {
  web::storeRun(keyOf(level), bytes);
}

}  // namespace app
