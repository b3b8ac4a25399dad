// Where each level's best run lasts between launches: beside the records, in the data folder's
// best-runs/ (desktop) or in the records of the page's IndexedDB (browser). One implementation per
// target, as the launch stores (launch_store.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// The kept file of `level`'s best run; nullopt when none is kept. Throws std::runtime_error when one
/// is there and cannot be read.
std::optional<std::string> readBestRun(const std::filesystem::path& dataDir, int level);
/// Keeps `bytes` as `level`'s best run, whole or not at all (the one kept before stays until the new
/// one is in place); throws std::runtime_error naming what failed.
void keepBestRun(const std::filesystem::path& dataDir, int level, const std::string& bytes);

}  // namespace app
