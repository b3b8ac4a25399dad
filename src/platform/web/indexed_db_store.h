// The browser's progress, preferences and records stores: the browser's IndexedDB, which the page's script
// (page_store.js) opens and reads whole before main() runs. The game reads a copy in memory; every
// change starts one transaction of strict durability, which the browser completes on its own time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/store.h"

namespace web {

/// One object store of the page's database ("progress", "preferences" or "records"). A write returns
/// before its transaction completes; a transaction the browser then fails (quota, storage cleared) is
/// remembered by the page, which tries its values again with the next change. Until one of the store's
/// transactions completes again, every write here (and flushPending) throws std::runtime_error with
/// the browser's reason: the guarded store above tells the player once and keeps the values unsaved.
class IndexedDbStore final : public engine::Store {
 public:
  /// The values the page read before main(), of the object store `name`.
  explicit IndexedDbStore(std::string name);

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool has(std::string_view key) override;
  std::vector<engine::StoreValue> all() override;
  void writeAll(std::span<const engine::StoreValue> values) override;
  void remove(std::string_view key) override;
  /// Tries again what the browser failed to store; true once every change is on disk, false while
  /// transactions are still running. Throws while the store fails, as writes do.
  bool flushPending() override;

 private:
  void commit(const std::string& lines);

  std::string name_;
  std::map<std::string, int32_t, std::less<>> values_;
};

/// The launch's three stores with one line for the debug log: IndexedDB when this tab may save; else
/// stores in memory that start from what is stored (another tab saves) or empty (no IndexedDB).
struct BrowserStores {
  std::unique_ptr<engine::Store> progress;
  std::unique_ptr<engine::Store> preferences;
  std::unique_ptr<engine::Store> records;
  std::string message;
  bool persistent = false;
};
BrowserStores openBrowserStores();

/// Whether the browser failed one of the page's transactions since the last call: the game's stores
/// are then asked to flush, which tells the player without waiting for the next change.
bool transactionFailedSinceLastCall();

}  // namespace web
