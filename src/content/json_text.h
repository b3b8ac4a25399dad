// Reading JSON that people write: scenario files, level files and the settings in content/.
// Nesting is limited before the parse, because the library's printer and several walkers recurse
// once per level; messages quote at most a short excerpt of what was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

/// Deeper than any file of ours needs, far shallower than a thread's stack can take.
inline constexpr int kMaxJsonDepth = 64;
/// How much of a value or of a parser's message a message quotes.
inline constexpr size_t kExcerptChars = 80;

/// A text that is not JSON, nests too deeply or holds a number out of the double range.
struct JsonTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The whole of a small file; throws JsonTextError when it cannot be read, is a folder or is larger
/// than `maxBytes` (read no further than that).
std::string readTextFile(const std::filesystem::path& file, size_t maxBytes);

/// Parses `text`; throws JsonTextError with a short reason (no file name: the caller adds it).
nlohmann::json parseJsonText(std::string_view text);

/// The JSON of the small data file `path`; a file that cannot be read, is larger than `maxBytes` or is
/// not JSON throws `Error` ("file: reason"), the loader's own kind of error.
template <class Error>
nlohmann::json readJsonFile(const std::filesystem::path& path, size_t maxBytes) {
  try {
    return parseJsonText(readTextFile(path, maxBytes));
  } catch (const JsonTextError& e) {
    throw Error(path.string() + ": " + e.what());
  }
}

/// The value when it is a whole number that fits a signed 64-bit integer. The library keeps large
/// positive numbers unsigned, and reading those as signed wraps 18446744073709551615 round to -1.
std::optional<int64_t> wholeNumber(const nlohmann::json& v);

/// `s` cut to about `max` characters, with "..." where it was cut.
std::string shortened(std::string_view s, size_t max = kExcerptChars);

/// A value as JSON text for a message, cut to about `max` characters.
std::string excerpt(const nlohmann::json& v, size_t max = kExcerptChars);

}  // namespace content
