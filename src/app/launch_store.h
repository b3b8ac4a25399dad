// Where a launch keeps the player's progress. One implementation folder per target: the desktop's
// (desktop_store/, SQLite in the data folder) and the browser's (web_store/, the browser's IndexedDB).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/engine/store.h"

namespace app {

struct LaunchStore {
  std::unique_ptr<engine::Store> store;        // the progress; never null
  std::unique_ptr<engine::Store> preferences;  // the device's settings; never null
  std::unique_ptr<engine::Store> records;      // the player's bests; never null
  std::string message;                         // one line for the debug log, always set
  std::vector<std::string> besideMessages;     // the same for the preferences and records stores
  bool tellPlayer = false;        // the line is news for the player too (moved aside, a value dropped, not saving)
  std::string droppedNotice;      // set when values were dropped alone: what the player is told
  bool savesProgress = true;      // false: the store lives in memory and goes with the launch
  std::filesystem::path dataDir;  // the folder of the player's data; empty in the browser
  bool removeDataDir = false;     // a temporary folder that goes with the launch
};

/// Opens the progress, preferences and records stores the options ask for; throws std::runtime_error when there is none
/// to open.
LaunchStore openLaunchStore(const LaunchOptions& options);

}  // namespace app
