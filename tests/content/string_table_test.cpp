// content/strings/: the shipped languages load whole, a locale picks its language, and each kind of
// mistake in a translation stops with the file and the key named.
#include "content/string_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/content.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(StringTable, ShippedLanguagesSayEverythingEnglishSays) {
  const auto all = content::loadLanguages(content::contentDir() / "strings");
  // Stops the test here if it fails, since the lines below take the first language without
  // checking that there is one.
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all.front().code, "en");
  EXPECT_EQ(content::languageCodes(), "en, de, es, ru");
  for (const auto& l : all) {
    SCOPED_TRACE(l.code);
    // Equal counts are enough here, because the loader already refuses a translation with a
    // missing key or one English doesn't have, as the last test shows.
    EXPECT_EQ(l.texts.size(), all.front().texts.size());
    for (const auto& [key, text] : l.texts) EXPECT_FALSE(text.empty()) << key;
  }
  // English is the game's own texts, word for word.
  EXPECT_EQ(all.front().texts.at("menu.sound_on"), "Sound: on");
  EXPECT_EQ(all.front().texts.at("hud.station_ahead_press_engine_2"),
            "STATION AHEAD:\npress ENGINE to stop\nat the platform");
}

// A chosen code wins if it is a known language; "xx" isn't, so the locale decides. From the locale
// the first two letters count, in either case, and only if the name ends there or a separator
// follows: "es-MX" gives es, but "dex" isn't German. Whatever matches nothing, such as "C",
// "pt_BR" or an empty locale, falls back to English.
TEST(StringTable, TheLocalePicksTheLanguageUnlessOneWasChosen) {
  const struct {
    const char *chosen, *locale, *speaks;
  } cases[] = {
      {"", "de_DE.UTF-8", "de"}, {"", "es-MX", "es"}, {"", "RU", "ru"}, {"", "ru_RU", "ru"},
      {"ru", "de-DE", "ru"},     {"xx", "es", "es"},  {"", "C", "en"},  {"", "POSIX", "en"},
      {"", "pt_BR", "en"},       {"", "", "en"},      {"", "d", "en"},  {"", "dex", "en"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(content::pickLanguage(c.chosen, c.locale).code, c.speaks) << c.chosen << " / " << c.locale;
  // Follows the order of the shipped list: en, de, es, ru.
  EXPECT_EQ(content::nextLanguage("en").code, "de");
  EXPECT_EQ(content::nextLanguage("ru").code, "en");  // round to the first
}

TEST(StringTable, MistakesNameTheFileAndTheKey) {
  // The JSON library turns a braced list into an object when each entry is a pair starting with a
  // string, and into an array otherwise. So "texts" becomes an object, while the two codes in the
  // index below become a list.
  const json en = {{"name", "English"}, {"texts", {{"menu.play", "Play"}, {"menu.level", "Level {0} of {1}"}}}};
  const json de = {{"name", "Deutsch"}, {"texts", {{"menu.play", "Spielen"}, {"menu.level", "Level {0} von {1}"}}}};
  const json index = {{"languages", {"en", "de"}}};
  const struct {
    const char* what;
    // Only the index and the German file are spoiled. English stays whole, as the measure the
    // translation is held against.
    std::function<void(json& index, json& de)> spoil;
    const char* message;
  } cases[] = {
      {"a key missing", [](json&, json& d) { d["texts"].erase("menu.play"); },
       "de.json: key \"menu.play\": missing (en has it)"},
      {"a key of its own", [](json&, json& d) { d["texts"]["menu.plya"] = "x"; },
       "de.json: key \"menu.plya\": not a key of en.json"},
      {"a number's blank lost", [](json&, json& d) { d["texts"]["menu.level"] = "Level {0}"; },
       "de.json: key \"menu.level\": lacks {1}"},
      {"a text that is a number", [](json&, json& d) { d["texts"]["menu.play"] = 3; },
       "key \"menu.play\": should be a text"},
      {"no name", [](json&, json& d) { d.erase("name"); }, "de.json: name: missing"},
      {"an unknown field", [](json&, json& d) { d["txts"] = json::object(); }, "de.json: txts: unknown field"},
      {"a long code", [](json& i, json&) { i["languages"][1] = "deu"; }, "languages[1]: should be a two-letter code"},
      {"a code twice", [](json& i, json&) { i["languages"][1] = "en"; }, "languages[1]: names en twice"},
      {"a language without its file", [](json& i, json&) { i["languages"].push_back("fr"); }, "fr.json"},
      {"no languages", [](json& i, json&) { i["languages"] = json::array(); }, "languages: should be a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop because mkdtemp overwrites the X's, and a second call needs them
    // back.
    char tmpl[] = "/tmp/quorvel-strings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    json i = index, d = de;
    c.spoil(i, d);
    // The index names the codes, and each code stands for a file beside it. That is how adding
    // "fr" to the list leads to a complaint about fr.json.
    std::ofstream(dir / "languages.json") << i.dump();
    std::ofstream(dir / "en.json") << en.dump();
    std::ofstream(dir / "de.json") << d.dump();
    try {
      content::loadLanguages(dir);
      ADD_FAILURE() << "loaded";
    } catch (const content::StringTableError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
  }
}

}  // namespace
