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

std::vector<std::pair<std::string, int32_t>> GuardedStore::all() { return {values_.begin(), values_.end()}; }

void GuardedStore::write(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  unsaved_.emplace(key);
  flush();
}

// Every unsaved key, the one just written among them: space freed on the disk saves them all.
void GuardedStore::flush() {
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    try {
      inner_->write(*it, values_.find(*it)->second);
      it = unsaved_.erase(it);
    } catch (const std::exception& e) {
      if (!told_) {
        told_ = true;
        if (onFailure) onFailure(e.what());
      }
      return;  // the rest would fail the same way; they wait for the next write
    }
  }
}

}  // namespace engine
