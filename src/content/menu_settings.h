// The main menu's settings from content/menu.json: the three links and the number of level slots.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace content {

/// A content author's mistake in menu.json: the message names the file, the entry and what is wrong.
class MenuSettingsError : public std::runtime_error {
 public:
  explicit MenuSettingsError(const std::string& what) : std::runtime_error(what) {}
};

struct MenuSettings {
  std::string storeLink;      // the game's store page; also the text the share button sends
  std::string privacyLink;    // the maker's privacy page
  std::string developerLink;  // the maker's store page with its other games
  int levels = 0;             // level buttons; one lock mark fewer (level 1 has none)
};

/// Reads and checks a menu settings file.
MenuSettings loadMenuSettings(const std::filesystem::path& file);
/// The settings of contentDir()/menu.json, read once.
const MenuSettings& menuSettings();

}  // namespace content
