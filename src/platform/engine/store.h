// The persistent key-value stores of signed 32-bit integers: the player's progress and the device's
// preferences each live in one.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// One key and the value to store under it.
using StoreValue = std::pair<std::string, int32_t>;

/// Integers under string keys; a missing key reads 0. Every write is durable when it returns.
class Store {
 public:
  virtual ~Store() = default;
  /// The value under `key`, or 0 when the key was never written.
  virtual int32_t read(std::string_view key) = 0;
  /// Stores `value` under `key`, replacing any earlier value.
  virtual void write(std::string_view key, int32_t value) = 0;
  /// Whether `key` was ever written.
  virtual bool has(std::string_view key) = 0;
  /// Every stored key with its value, sorted by key.
  virtual std::vector<StoreValue> all() = 0;
  /// Stores every pair as one change: whatever happens to the process, either all of them are kept or
  /// none. The default writes them one by one, which only a store with nothing to tear may keep.
  virtual void writeAll(std::span<const StoreValue> values) {
    for (const auto& [k, v] : values) write(k, v);
  }
  /// Forgets `key`; a key that was never written is no error.
  virtual void remove(std::string_view key) = 0;

  /// Opens a player operation: the writes until the matching end reach the disk as one change
  /// (see StoreOperation). Operations nest; only the outermost end commits. Stores that write
  /// through at once ignore both.
  virtual void beginOperation() {}
  /// Ends the innermost operation; never throws (a store that cannot save says so its own way).
  virtual void endOperation() noexcept {}
  /// Tries again to save what could not be saved before; true when nothing is left waiting.
  virtual bool flushPending() { return true; }
};

/// Scope of one player operation (a purchase, a finished level): every write made through `store`
/// while it lives is committed together when it ends, also when the operation stops on a fault.
class StoreOperation {
 public:
  explicit StoreOperation(Store& store) : store_(store) { store_.beginOperation(); }
  ~StoreOperation() { store_.endOperation(); }
  StoreOperation(const StoreOperation&) = delete;
  StoreOperation& operator=(const StoreOperation&) = delete;

 private:
  Store& store_;
};

/// A store that lives in memory only: tests and the fallback when no file can be used.
class MemoryStore final : public Store {
 public:
  int32_t read(std::string_view key) override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void write(std::string_view key, int32_t value) override { values_.insert_or_assign(std::string(key), value); }
  bool has(std::string_view key) override { return values_.find(key) != values_.end(); }
  std::vector<StoreValue> all() override { return {values_.begin(), values_.end()}; }
  void remove(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace engine
