/*
 * Keeps two registries, one of key resolvers by prefix and one of step handlers by exact name,
 * which the register functions fill and the find functions search.
 */
#include "app/scenario_extensions.h"

#include <map>
#include <mutex>

namespace app {

namespace {
// Built on first use, so a registration during static initialisation finds the map ready.
std::map<std::string, KeyResolver, std::less<>>& keys() {
  static std::map<std::string, KeyResolver, std::less<>> m;
  return m;
}
std::map<std::string, StepHandler, std::less<>>& steps() {
  static std::map<std::string, StepHandler, std::less<>> m;
  return m;
}
}  // namespace

void addScenarioKey(std::string prefix, KeyResolver r) { keys()[std::move(prefix)] = std::move(r); }

void addScenarioStep(std::string name, StepHandler h) { steps()[std::move(name)] = std::move(h); }

void registerScenarioExtensions() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerRailScenarioKeys();
    registerAdScenarioKeys();
    registerMenuScenarioKeys();
    registerAccessScenarioKeys();
  });
}

const KeyResolver* findScenarioKey(std::string_view key, std::string_view& rest) {
  const KeyResolver* best = nullptr;
  size_t bestLen = 0;
  for (auto& [prefix, r] : keys()) {
    // For "shared.count" the prefix "shared" matches and leaves ".count"; without a match, rest is
    // left as it was.
    if (key.size() >= prefix.size() && key.substr(0, prefix.size()) == prefix && prefix.size() >= bestLen) {
      best = &r;
      bestLen = prefix.size();
    }
  }
  if (best) rest = key.substr(bestLen);
  return best;
}

const StepHandler* findScenarioStep(std::string_view name) {
  auto it = steps().find(name);
  return it == steps().end() ? nullptr : &it->second;
}

}  // namespace app
