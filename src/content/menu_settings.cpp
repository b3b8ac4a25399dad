#include "content/menu_settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/content.h"

namespace content {

namespace {
using nlohmann::json;

std::string link(const json& links, const std::string& file, const char* key, const char* mustContain) {
  const std::string entry = std::string("\"links.") + key + "\"";
  if (!links.contains(key) || !links[key].is_string())
    throw MenuSettingsError(file + ": entry " + entry + " is missing or not a text");
  const std::string v = links[key].get<std::string>();
  if (!v.starts_with("https://")) throw MenuSettingsError(file + ": entry " + entry + " is not an https:// address: " + v);
  if (v.find(' ') != std::string::npos)
    throw MenuSettingsError(file + ": entry " + entry + " contains a space (write spaces in the id as \"+\")");
  if (mustContain && v.find(mustContain) == std::string::npos)
    throw MenuSettingsError(file + ": entry " + entry + " should contain \"" + mustContain + "\": " + v);
  return v;
}
}  // namespace

MenuSettings loadMenuSettings(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::ifstream in(path);
  if (!in) throw MenuSettingsError(file + ": cannot read the file");
  json doc;
  try {
    doc = json::parse(in);
  } catch (const json::parse_error& e) {
    throw MenuSettingsError(file + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) throw MenuSettingsError(file + ": the top level is not an object");
  if (!doc.contains("links") || !doc["links"].is_object())
    throw MenuSettingsError(file + ": entry \"links\" is missing or not an object");
  MenuSettings s;
  const json& links = doc["links"];
  s.storeLink = link(links, file, "store", "/store/apps/details?id=");
  s.privacyLink = link(links, file, "privacy", nullptr);
  s.developerLink = link(links, file, "developer", "/store/apps/developer?id=");
  if (!doc.contains("levels") || !doc["levels"].is_number_integer())
    throw MenuSettingsError(file + ": entry \"levels\" is missing or not a whole number");
  const auto levels = doc["levels"].get<int64_t>();
  if (levels < 1 || levels > 100)
    throw MenuSettingsError(file + ": entry \"levels\" should lie between 1 and 100 (the level panel holds 100 slots), not " + std::to_string(levels));
  s.levels = static_cast<int>(levels);
  return s;
}

const MenuSettings& menuSettings() {
  static const MenuSettings s = loadMenuSettings(contentDir() / "menu.json");
  return s;
}

}  // namespace content
