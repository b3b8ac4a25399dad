// The browser's progress store: the page's localStorage, which is synchronous, so a write is kept
// when the call returns (IndexedDB-backed files would need a sync that a closing page may never finish).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/store.h"

namespace web {

/// Integers as decimal text under a prefix + key: "quorvel." for the progress, "quorvel.pref." and
/// "quorvel.record." for the preferences and the records, so each store keeps its own keys (no key holds
/// a dot, so the progress never lists the others' keys as its own). A write or read the browser refuses
/// (storage full, storage blocked) throws std::runtime_error naming the key, so no failure passes as
/// success. A value that is not a 32-bit integer (edited by hand) reads as 0 and counts as absent.
class LocalStorageStore final : public engine::Store {
 public:
  static constexpr const char* kPrefix = "quorvel.";
  static constexpr const char* kPreferencesPrefix = "quorvel.pref.";
  static constexpr const char* kRecordsPrefix = "quorvel.record.";

  explicit LocalStorageStore(std::string prefix = kPrefix) : prefix_(std::move(prefix)) {}

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool has(std::string_view key) override;
  void remove(std::string_view key) override;
  std::vector<std::pair<std::string, int32_t>> all() override;

 private:
  std::string fullKey(std::string_view k) const { return prefix_ + std::string(k); }
  std::string prefix_;
};

/// The stores of a browser launch with one line for the debug log: localStorage when the page may use
/// it, else stores in memory that last as long as the page.
struct BrowserStore {
  std::unique_ptr<engine::Store> store, preferences, records;
  std::string message;
  bool persistent = false;
};
BrowserStore openBrowserStore();

}  // namespace web
