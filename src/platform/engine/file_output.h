// Files the game writes on request (a screenshot, a layout dump): whole, or not at all.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// Writes `bytes` to `path`, flushed to the disk and closed, every step checked. A plain file (or a
/// new one) is written beside its place and renamed into it, so a full disk never leaves a cut file;
/// anything else (a device, a pipe) is written in place. Throws std::runtime_error naming the file
/// and the system's reason.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
