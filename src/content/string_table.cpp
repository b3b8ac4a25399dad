/*
 * Loads the game's texts and chooses which language the engine shows. loadLanguages reads the
 * index, then one file per code, and then holds every other language against the first. languages
 * keeps that list, and pickLanguage, nextLanguage and speak work from it; it is never empty, so
 * its front can serve as the fallback. speak also leaves a callback with the engine that leads
 * back through pickLanguage to speak.
 */
#include "content/string_table.h"

#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/json_text.h"
#include "content/where_in.h"
#include "platform/engine/engine.h"

namespace content {

namespace {
using nlohmann::json;
using StringsWhere = WhereIn<StringTableError>;
constexpr size_t kMaxStringsBytes = 256 * 1024;

// The "{0}", "{1}", ... marks of a text: a translation must keep every one the first language has.
std::set<std::string> marks(const std::string& s) {
  std::set<std::string> out;
  // The search resumes one character after each '{', so a stray brace hides no mark: "{a {0}"
  // first gives "a {0", which is not all digits, and then "{0}". A mark used twice is kept once.
  for (size_t at = s.find('{'); at != std::string::npos; at = s.find('{', at + 1)) {
    const size_t end = s.find('}', at);
    if (end == std::string::npos) break;
    const std::string inner = s.substr(at + 1, end - at - 1);
    if (!inner.empty() && inner.find_first_not_of("0123456789") == std::string::npos)
      out.insert(s.substr(at, end - at + 1));
  }
  return out;
}

Language loadLanguage(const std::filesystem::path& dir, const std::string& code) {
  const std::filesystem::path path = dir / (code + ".json");
  const StringsWhere w{path.string(), {}, {}};
  const json doc = readJsonFile<StringTableError>(path, kMaxStringsBytes);
  onlyKeys(doc, {"comment", "name", "texts"}, w);
  Language l;
  l.code = code;
  const json& name = member(doc, "name", w);
  if (!name.is_string() || name.get<std::string>().empty()) w.at("name").fail("should be the language's name");
  l.name = name.get<std::string>();
  const json& texts = member(doc, "texts", w);
  if (!texts.is_object()) w.at("texts").fail("should be an object of keys and texts");
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    if (!it->is_string()) w.in("key \"" + shortened(it.key()) + "\"").fail("should be a text, not " + excerpt(*it));
    l.texts.emplace(it.key(), it->get<std::string>());
  }
  return l;
}

}  // namespace

std::vector<Language> loadLanguages(const std::filesystem::path& dir) {
  const std::filesystem::path index = dir / "languages.json";
  const StringsWhere w{index.string(), {}, {}};
  const json doc = readJsonFile<StringTableError>(index, kMaxStringsBytes);
  onlyKeys(doc, {"comment", "languages"}, w);
  const json& list = member(doc, "languages", w);
  if (!list.is_array() || list.empty()) w.at("languages").fail("should be a list of language codes, English first");
  std::vector<Language> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const StringsWhere at = w.at("languages").at(i);
    if (!list[i].is_string()) at.fail("should be a language code such as \"de\"");
    const std::string code = list[i].get<std::string>();
    // The code becomes a file name in loadLanguage, so its shape is checked before any file is
    // opened: "DE", "deu" and "../x" all stop here. The casts are needed because islower is
    // undefined for negative char values.
    if (code.size() != 2 || !std::islower(static_cast<unsigned char>(code[0])) ||
        !std::islower(static_cast<unsigned char>(code[1])))
      at.fail("should be a two-letter code such as \"de\", not " + excerpt(list[i]));
    for (const Language& l : out)
      if (l.code == code) at.fail("names " + code + " twice");
    out.push_back(loadLanguage(dir, code));
  }
  // Every language says everything the first one says, with the same blanks for the numbers.
  const Language& first = out.front();
  for (size_t i = 1; i < out.size(); ++i) {
    const StringsWhere lw{(dir / (out[i].code + ".json")).string(), {}, {}};
    // Two passes make the key sets equal: this one finds keys the translation lacks, the next
    // finds keys only it has. Marks are looked for anywhere in the text, so "{1}: {0}" is a valid
    // translation of "{0} of {1}".
    for (const auto& [key, text] : first.texts) {
      auto it = out[i].texts.find(key);
      if (it == out[i].texts.end()) lw.in("key \"" + key + "\"").fail("missing (" + first.code + " has it)");
      for (const std::string& m : marks(text))
        if (it->second.find(m) == std::string::npos)
          lw.in("key \"" + key + "\"").fail("lacks " + m + ", where " + first.code + "'s text shows a number");
    }
    for (const auto& [key, text] : out[i].texts)
      if (!first.texts.contains(key))
        lw.in("key \"" + shortened(key) + "\"").fail("not a key of " + first.code + ".json (a typo?)");
  }
  return out;
}

const std::vector<Language>& languages() {
  // pickLanguage and nextLanguage hand out references into this list, which stays unchanged once
  // built.
  static const std::vector<Language> all = loadLanguages(contentDir() / "strings");
  return all;
}

std::string languageCodes() {
  std::string out;
  for (const Language& l : languages()) out += (out.empty() ? "" : ", ") + l.code;
  return out;
}

const Language& pickLanguage(std::string_view chosen, std::string_view locale) {
  const auto& all = languages();
  // An exact match. Codes have two letters, so an empty `chosen` matches none and the locale
  // decides.
  for (const Language& l : all)
    if (l.code == chosen) return l;
  // A locale is "ll", "ll_CC.charset" or "ll-CC": its first two letters name the language.
  if (locale.size() >= 2 && (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.')) {
    // Lower-cased like the listed codes, so "ES-mx" finds "es". The test of the third character
    // keeps "deu" or "POSIX" from being cut to two letters; they get the first language.
    std::string ll{char(std::tolower(static_cast<unsigned char>(locale[0]))),
                   char(std::tolower(static_cast<unsigned char>(locale[1])))};
    for (const Language& l : all)
      if (l.code == ll) return l;
  }
  return all.front();
}

const Language& nextLanguage(std::string_view code) {
  const auto& all = languages();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].code == code) return all[(i + 1) % all.size()];
  return all.front();
}

void speak(engine::Engine& e, const Language& l) {
  // The texts go in before the copied notice is looked up, and relabel comes last, when the new
  // language is in place.
  e.strings().set(l.code, l.texts);
  e.app().copiedNotice = e.strings().text("notice.copied");
  // speak runs again at each switch, so without clearing, the offered languages would pile up.
  e.strings().offered.clear();
  for (const Language& each : languages()) e.strings().offered.emplace_back(each.code, each.name);
  // Holds the engine by reference, so it must not be called after the engine is gone. The empty
  // locale means an unknown code switches to the first language.
  e.strings().switchTo = [&e](const std::string& code) { speak(e, pickLanguage(code, {})); };
  engine::relabel(e);
}

}  // namespace content
