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

/// Integers as decimal text under a prefix + key ("quorvel." for the progress, "quorvelPrefs." for the
/// device's preferences: apart, so that neither lists nor moves the other's keys). A write or read the browser refuses (storage
/// full, storage blocked) throws std::runtime_error naming the key, so no failure passes as success.
/// A value that is not a 32-bit integer (edited by hand) reads as 0 and counts as absent.
class LocalStorageStore final : public engine::Store {
 public:
  static constexpr const char* kPrefix = "quorvel.";
  static constexpr const char* kPreferencesPrefix = "quorvelPrefs.";
  explicit LocalStorageStore(std::string prefix = kPrefix) : prefix_(std::move(prefix)) {}

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool has(std::string_view key) override;
  void remove(std::string_view key) override;
  std::vector<std::pair<std::string, int32_t>> all() override;

 private:
  std::string fullKey(std::string_view key) const { return prefix_ + std::string(key); }
  std::string prefix_;
};

/// The progress store of a browser launch with one line for the debug log: localStorage when the page
/// may use it, else a store in memory that lasts as long as the page.
struct BrowserStore {
  std::unique_ptr<engine::Store> store;
  std::unique_ptr<engine::Store> preferences;  // beside it, in the same storage
  std::string message;
  bool persistent = false;
};
BrowserStore openBrowserStore();

}  // namespace web
