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
/// memory while the game runs and is tried again with each later write and each `retry`. The
/// first failure is reported once through `onFailure`, with the store's reason. Writes made
/// inside an operation reach the store together, as one `writeAll`, when the operation ends.
class GuardedStore final : public Store {
 public:
  /// Reads every key of `inner` now; throws what `inner.all()` throws.
  explicit GuardedStore(std::unique_ptr<Store> inner);

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool has(std::string_view key) override;
  std::vector<StoreValue> all() override;
  void remove(std::string_view key) override;
  void beginOperation() override { ++depth_; }
  void endOperation() noexcept override;

  /// Tries again to save what the store refused, then asks the store to flush what it holds back
  /// (a failure there is told like a refused write); true when nothing is left unsaved.
  bool flushPending() override;

  /// The player was told already that the store cannot be written (when it was opened): no write
  /// tells again, and the first one saved calls `onRecovered`.
  void toldAtOpen() { told_ = failing_ = true; }

  /// Called once, at the first write the store refused.
  std::function<void(const std::string& why)> onFailure;
  /// Called when everything refused earlier has been saved after all.
  std::function<void()> onRecovered;
  /// Keys whose latest value is not in the store yet.
  const std::set<std::string, std::less<>>& unsaved() const { return unsaved_; }

 private:
  void flush() noexcept;
  void refused(const std::string& why) noexcept;

  std::unique_ptr<Store> inner_;
  std::map<std::string, int32_t, std::less<>> values_;
  std::set<std::string, std::less<>> unsaved_;
  std::set<std::string, std::less<>> removed_;  // forgotten here, still in the store
  int depth_ = 0;
  bool told_ = false;
  bool failing_ = false;       // the last try to save failed
  bool innerFailing_ = false;  // the store's own flush failed, after its writes had returned
};

}  // namespace engine
