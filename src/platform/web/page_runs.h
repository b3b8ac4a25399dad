// Files of bytes kept in the page's records object store beside the numbers (a level's best run):
// read with the rest before main() runs, written one strict transaction each, as the stores are
// (page_store.js). A tab that does not save keeps them for the session only.
#pragma once

#include <optional>
#include <string>

namespace web {

/// The bytes kept under `key`; nullopt when none are.
std::optional<std::string> storedRun(const std::string& key);
/// Keeps `bytes` under `key`.
void storeRun(const std::string& key, const std::string& bytes);

}  // namespace web
