// The store the game talks to: a failing disk never ends a game operation.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/store.h"

namespace engine {

/// Wraps the launch's store. Every value is also kept in memory, so reads and writes always
/// succeed for the game; a write the store refuses (a read-only file, a full disk) stays in
/// memory while the game runs and is tried again with each later write. The first failure is
/// reported once through `onFailure`, with the store's reason.
class GuardedStore final : public Store {
 public:
  /// Reads every key of `inner` now; throws what `inner.all()` throws.
  explicit GuardedStore(std::unique_ptr<Store> inner);

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool has(std::string_view key) override;
  std::vector<std::pair<std::string, int32_t>> all() override;

  /// Called once, at the first write the store refused.
  std::function<void(const std::string& why)> onFailure;
  /// Keys whose latest value is not in the store yet.
  const std::set<std::string, std::less<>>& unsaved() const { return unsaved_; }

 private:
  void flush();

  std::unique_ptr<Store> inner_;
  std::map<std::string, int32_t, std::less<>> values_;
  std::set<std::string, std::less<>> unsaved_;
  bool told_ = false;
};

}  // namespace engine
