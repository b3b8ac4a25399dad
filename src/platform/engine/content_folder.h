// Where a desktop launch finds the game's data files: the launcher's choice, looked up outside the game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The `--content` value when given, else `$QUORVEL_CONTENT_DIR`, else a `content` folder beside the
/// executable; empty when none of these names a folder (the game then uses its built-in default).
std::filesystem::path resolveContentDir(const std::optional<std::string>& cliContentDir);

}  // namespace engine
