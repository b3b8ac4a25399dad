// The texts of the game in the language chosen: a table of key -> text handed in by the content loader.
// The engine keeps no text of its own; every label names a key and the table says what it reads.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class Engine;
class UiText;

class Strings {
 public:
  /// Replaces the table: `code` is the language's code ("en"), `texts` its key -> text.
  void set(std::string code, std::map<std::string, std::string, std::less<>> texts);
  const std::string& language() const { return code_; }
  /// The text of `key`; a key the table lacks reads as itself (and is remembered in `missing`).
  std::string text(std::string_view key) const;
  /// The text of `key` with "{0}", "{1}", ... replaced by the arguments in order.
  std::string format(std::string_view key, std::initializer_list<std::string> args) const;
  bool has(std::string_view key) const { return texts_.find(key) != texts_.end(); }
  /// The keys asked for that the table lacks: a label that would show its key.
  const std::set<std::string, std::less<>>& missing() const { return missing_; }
  /// Counts the tables set: a label resolved under an older one reads its key again.
  uint32_t revision() const { return revision_; }

  /// The languages there are, each code with its own name, in the order a setting goes through them.
  std::vector<std::pair<std::string, std::string>> offered;
  /// Speaks another language from now on (the content's loader does it); empty: only the one set.
  std::function<void(const std::string& code)> switchTo;
  /// The own name of the language spoken ("Deutsch").
  std::string languageName() const;

 private:
  std::string code_;
  std::map<std::string, std::string, std::less<>> texts_;
  mutable std::set<std::string, std::less<>> missing_;
  uint32_t revision_ = 0;
};

/// Gives every text widget of the live world and of a scene being built that names a key its text in
/// the current table (after a language change).
void relabel(Engine& e);

/// The text a button or label shows: the widget's own text, else its first child's; null when neither
/// has one or the object is gone.
UiText* captionOf(ObjectRef r);

}  // namespace engine
