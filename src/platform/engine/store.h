// The persistent key-value store of signed 32-bit integers that holds the player's progress.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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
  virtual std::vector<std::pair<std::string, int32_t>> all() = 0;
};

/// A store that lives in memory only: tests and the browser's fallback.
class MemoryStore final : public Store {
 public:
  int32_t read(std::string_view key) override {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? 0 : it->second;
  }
  void write(std::string_view key, int32_t value) override { values_[std::string(key)] = value; }
  bool has(std::string_view key) override { return values_.count(std::string(key)) != 0; }
  std::vector<std::pair<std::string, int32_t>> all() override { return {values_.begin(), values_.end()}; }

 private:
  std::map<std::string, int32_t> values_;
};

}  // namespace engine
