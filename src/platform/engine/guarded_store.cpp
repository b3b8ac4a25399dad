#include "platform/engine/guarded_store.h"

#include <exception>

namespace engine {

GuardedStore::GuardedStore(std::unique_ptr<Store> inner) : inner_(std::move(inner)) {
  for (auto& [k, v] : inner_->all()) values_.emplace(k, v);
}

int32_t GuardedStore::read(std::string_view key) {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool GuardedStore::has(std::string_view key) { return values_.find(key) != values_.end(); }

std::vector<StoreValue> GuardedStore::all() { return {values_.begin(), values_.end()}; }

void GuardedStore::write(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  unsaved_.emplace(key);
  if (auto it = removed_.find(key); it != removed_.end()) removed_.erase(it);
  if (depth_ == 0) flush();
}

void GuardedStore::remove(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
  removed_.emplace(key);
  if (depth_ == 0) flush();
}

void GuardedStore::endOperation() noexcept {
  if (depth_ > 0 && --depth_ == 0) flush();
}

bool GuardedStore::flushPending() {
  if (depth_ > 0) return unsaved_.empty() && removed_.empty();
  flush();
  if (!unsaved_.empty() || !removed_.empty()) return false;
  // A store whose writes return before they are on disk (the browser's) may fail them later.
  try {
    if (!inner_->flushPending()) return false;
  } catch (const std::exception& e) {
    innerFailing_ = true;
    refused(e.what());
    return false;
  }
  if (innerFailing_) {
    innerFailing_ = false;
    failing_ = false;
    if (onRecovered) onRecovered();
  }
  return true;
}

// Every unsaved key in one change, the ones just written among them: space freed on the disk saves
// them all, and keys written together are never kept apart.
void GuardedStore::flush() noexcept {
  if (unsaved_.empty() && removed_.empty()) return;
  try {
    std::vector<StoreValue> pending;
    pending.reserve(unsaved_.size());
    for (const auto& k : unsaved_) pending.emplace_back(k, values_.find(k)->second);
    if (!pending.empty()) inner_->writeAll(pending);
    unsaved_.clear();
    for (auto it = removed_.begin(); it != removed_.end(); it = removed_.erase(it)) inner_->remove(*it);
    if (failing_) {
      failing_ = innerFailing_ = false;
      if (onRecovered) onRecovered();
    }
  } catch (const std::exception& e) {
    refused(e.what());
  }
}

void GuardedStore::refused(const std::string& why) noexcept {
  failing_ = true;
  if (told_) return;
  told_ = true;
  try {
    if (onFailure) onFailure(why);
  } catch (...) {
    // Telling the player must not undo the game's operation.
  }
}

}  // namespace engine
