// Where a check of a data file stands (the file, the entry in it, the field), so every message names all
// three the same way; and the checks that every loader of content/ makes alike.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/json_text.h"

namespace content {

/// A place in a data file: `file`, then an entry such as "level 3" or "object \"Canvas/Play\"" (empty:
/// the file's own fields), then a field path such as "stations[2].side". `fail` throws an `Error`, the
/// loader's own kind of error.
template <class Error>
struct WhereIn {
  std::string file;
  std::string entry;
  std::string field;

  /// The field `sub` of this one; an index ("[2]") joins without a dot.
  WhereIn at(const std::string& sub) const {
    WhereIn w = *this;
    w.field = field.empty() ? sub : (!sub.empty() && sub.front() == '[' ? field + sub : field + "." + sub);
    return w;
  }
  /// Item `i` of this list.
  WhereIn at(size_t i) const {
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "[" + std::to_string(i).
    std::string sub = "[";
    sub += std::to_string(i);
    sub += ']';
    return at(sub);
  }
  /// Another entry of the same file, at its top.
  WhereIn in(std::string e) const { return {file, std::move(e), {}}; }

  /// Throws: "file: entry: field: what", leaving out what is empty.
  [[noreturn]] void fail(const std::string& what) const {
    std::string msg = file;
    if (!entry.empty()) msg += ": " + entry;
    if (!field.empty()) msg += ": " + field;
    throw Error(msg + ": " + what);
  }
};

/// Fails unless `obj` is an object whose every key is one of `keys`; an unknown key is named (cut short).
template <class Error>
void onlyKeys(const nlohmann::json& obj, std::initializer_list<const char*> keys, const WhereIn<Error>& w) {
  if (!obj.is_object()) w.fail("should be an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) w.at(shortened(it.key())).fail("unknown field (a typo?)");
  }
}

/// The member `key` of the object `obj`; fails when it is missing.
template <class Error>
const nlohmann::json& member(const nlohmann::json& obj, const char* key, const WhereIn<Error>& w) {
  auto it = obj.find(key);
  if (it == obj.end()) w.at(key).fail("missing");
  return *it;
}

}  // namespace content
