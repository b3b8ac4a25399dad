// Scenario keys and steps that live with the subsystems that own them (trains, adverts, ...).
// The runner asks a registered resolver for any expectation key starting with its prefix and
// hands any step whose first key names a registered handler to that handler.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/value.h"

namespace app {

/// What a key names right now. `problem` says why it names nothing yet (when !exists).
struct KeyAnswer {
  bool exists = false;
  engine::Value value;
  std::string problem;
};

/// Answers a key; `rest` is the key after the prefix ("speed" for "train.speed").
using KeyResolver = std::function<KeyAnswer(engine::Engine&, std::string_view rest)>;
/// Runs a step; throws std::invalid_argument when the step is malformed.
using StepHandler = std::function<void(engine::Engine&, const nlohmann::json& step)>;

/// Registers a resolver for keys starting with `prefix` (e.g. "train.", "ad."). A later
/// registration of the same prefix replaces the earlier one.
void addScenarioKey(std::string prefix, KeyResolver r);
/// Registers a step named `name` (e.g. "closeInterstitial"); the step object is {"name": ..., ...}.
void addScenarioStep(std::string name, StepHandler h);
/// Calls every module's register function, once per process.
void registerScenarioExtensions();

void registerRailScenarioKeys();    // scenario_rail.cpp
void registerAdScenarioKeys();      // scenario_ads.cpp
void registerMenuScenarioKeys();    // scenario_menu.cpp
void registerAccessScenarioKeys();  // scenario_access.cpp

// The runner's side of the registry.
/// The resolver whose prefix starts `key` (longest prefix wins), or null; `rest` gets the remainder.
const KeyResolver* findScenarioKey(std::string_view key, std::string_view& rest);
/// The handler of step `name`, or null.
const StepHandler* findScenarioStep(std::string_view name);

}  // namespace app
