/*
 * Reads the menu's JSON file into checked settings and keeps the result of the first successful
 * read for the rest of the run. A load goes from the size-limited JSON document through the three
 * links to the level count, and the first bad entry ends it with an error that names its place.
 * The level count is held against the level catalogue, so the menu cannot offer more levels than
 * exist.
 */
#include "content/menu_settings.h"

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/json_text.h"
#include "content/level_data.h"
#include "content/where_in.h"

namespace content {

namespace {
using nlohmann::json;
constexpr size_t kMaxSettingsBytes = 64 * 1024;

using MenuWhere = WhereIn<MenuSettingsError>;

// With pagesDir set, a bare name ending in ".html" is taken as a local page and must exist there;
// other values must be https addresses without spaces. A null mustContain skips the check on the
// address's content.
std::string link(const json& links, const MenuWhere& in, const char* key, const char* mustContain,
                 const std::filesystem::path* pagesDir = nullptr) {
  const MenuWhere w = in.at(key);
  if (!links.contains(key) || !links[key].is_string()) w.fail("missing or not a text");
  std::string v = links[key].get<std::string>();
  // One of the game's own pages: a file shipped beside this one, opened from there.
  if (pagesDir && v.ends_with(".html") && v.find('/') == std::string::npos && v.find("://") == std::string::npos) {
    if (!std::filesystem::is_regular_file(*pagesDir / v))
      w.fail("names the page " + shortened(v) + ", which is not in " + pagesDir->string());
    return v;
  }
  if (!v.starts_with("https://")) w.fail("is not an https:// address: " + shortened(v));
  if (v.find(' ') != std::string::npos) w.fail("contains a space (write spaces in the id as \"+\")");
  if (mustContain && v.find(mustContain) == std::string::npos)
    w.fail(std::string("should contain \"") + mustContain + "\": " + shortened(v));
  return v;
}

}  // namespace

MenuSettings loadMenuSettings(const std::filesystem::path& path) {
  const MenuWhere w{path.string(), {}, {}};
  const json doc = readJsonFile<MenuSettingsError>(path, kMaxSettingsBytes);
  if (!doc.is_object()) w.fail("should be an object");
  if (!doc.contains("links") || !doc["links"].is_object()) w.at("links").fail("missing or not an object");
  MenuSettings s;
  const json& links = doc["links"];
  s.storeLink = link(links, w.at("links"), "store", "/store/apps/details?id=");
  // A bare page name is looked up beside the settings file, not in the working directory.
  const std::filesystem::path pages = path.parent_path();
  s.privacyLink = link(links, w.at("links"), "privacy", nullptr, &pages);
  s.developerLink = link(links, w.at("links"), "developer", "/store/apps/developer?id=");
  if (!doc.contains("levels") || !doc["levels"].is_number_integer())
    w.at("levels").fail("missing or not a whole number");
  const std::optional<int64_t> levels = wholeNumber(doc["levels"]);
  const int32_t total = levelCatalogue().total();
  // Both ends are allowed: with a total of 20, 1 and 20 pass while 0 and 21 fail.
  if (!levels || *levels < 1 || *levels > total)
    w.at("levels").fail("should lie between 1 and " + std::to_string(total) + " (the levels there are), not " +
                        excerpt(doc["levels"]));
  s.levels = static_cast<int>(*levels);
  return s;
}

const MenuSettings& menuSettings() {
  // If the load throws, the static stays unset and the next call reads the file again.
  static const MenuSettings s = loadMenuSettings(contentDir() / "menu.json");
  return s;
}

}  // namespace content
