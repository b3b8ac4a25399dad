// "Share run" on the desktop: the file is the run. It is kept in the data folder's runs/ (the last shared
// run of each level), its path copied, and the notice says where.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"

namespace app {

void saveSharedRun(engine::Engine& e, const std::string& runFile, int level, const std::filesystem::path& dataDir);

}  // namespace app
