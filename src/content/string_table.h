// The game's texts in every language it speaks: content/strings/languages.json lists the languages in
// the order the settings cycle through them, and content/strings/CODE.json holds each one's texts.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace content {

/// A content author's mistake in a strings file: the message names the file, the key and what is wrong.
class StringTableError : public std::runtime_error {
 public:
  explicit StringTableError(const std::string& what) : std::runtime_error(what) {}
};

struct Language {
  std::string code;  // "en", "de", ...
  std::string name;  // as its speakers write it: "Deutsch"
  std::map<std::string, std::string, std::less<>> texts;
};

/// Reads and checks every language of `dir`: each holds exactly the keys of the first (English), and
/// each of its texts the same "{0}", "{1}", ... marks as the first's.
std::vector<Language> loadLanguages(const std::filesystem::path& dir);
/// The languages of contentDir()/strings, read once.
const std::vector<Language>& languages();
/// The codes, comma separated: "en, de, es, ru".
std::string languageCodes();
/// The language to speak: `chosen` when it is one of ours, else the one of the locale ("de_AT.UTF-8",
/// "es-MX"), else the first.
const Language& pickLanguage(std::string_view chosen, std::string_view locale);
/// The language after `code` in the list, round to the first.
const Language& nextLanguage(std::string_view code);
/// Hands the language's texts to the engine and relabels what is built.
void speak(engine::Engine& e, const Language& l);

}  // namespace content
