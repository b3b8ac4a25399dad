// Loosely typed values passed to published operations and read from fields (scenario runner, UI bindings).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using Value = std::variant<std::monostate, bool, int64_t, double, std::string>;
using Args = std::vector<Value>;

/// The argument `i` as an integer (floats truncate; a missing argument is a fault).
int64_t argInt(const Args& a, size_t i);
/// The argument `i` as a float.
double argFloat(const Args& a, size_t i);
/// The argument `i` as a string.
std::string argString(const Args& a, size_t i);
/// The argument `i` as a boolean.
bool argBool(const Args& a, size_t i);

/// A value written for a person: 12, 0.5, "text", true, or none.
std::string describe(const Value& v);

}  // namespace engine
