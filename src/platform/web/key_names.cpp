// DOM key codes name physical keys, as the desktop's key codes do: the same bindings work on any layout.
#include <map>

#include "platform/web/web_frontend.h"

namespace web {

// Tries the patterned families first, then the table of single keys. A code that matches neither
// gives an empty string, so callers can tell an unmapped key from a named one.
std::string keyName(const std::string& code) {
  auto tail = [&](const char* prefix) -> std::string {
    const std::string p(prefix);
    return code.rfind(p, 0) == 0 ? code.substr(p.size()) : std::string();
  };
  // "KeyA" becomes "A"; the length and range checks keep out longer codes that merely start with
  // "Key".
  if (code.size() == 4 && tail("Key").size() == 1 && code[3] >= 'A' && code[3] <= 'Z') return tail("Key");
  if (code.size() == 6 && code.rfind("Digit", 0) == 0 && code[5] >= '0' && code[5] <= '9')
    return "Alpha" + tail("Digit");
  // Only the digits are handled here: "Numpad7" becomes "Keypad7", while "NumpadAdd" is too long
  // and falls through to the table.
  if (code.size() == 7 && code.rfind("Numpad", 0) == 0 && code[6] >= '0' && code[6] <= '9')
    return "Keypad" + tail("Numpad");
  // The digit check comes before std::stoi, which would throw on a code such as "Fn". "F12" passes
  // unchanged; "F13" is out of range, is not in the table either and ends up empty.
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    const std::string n = code.substr(1);
    if (n.find_first_not_of("0123456789") == std::string::npos) {
      const int f = std::stoi(n);
      if (f >= 1 && f <= 12) return code;
    }
  }
  // Built once, on the first call that gets this far, and only read afterwards.
  static const std::map<std::string, std::string> named{
      {"Space", "Space"},
      {"PageUp", "PageUp"},
      {"PageDown", "PageDown"},
      {"ArrowUp", "UpArrow"},
      {"ArrowDown", "DownArrow"},
      {"ArrowLeft", "LeftArrow"},
      {"ArrowRight", "RightArrow"},
      {"Escape", "Escape"},
      {"Enter", "Return"},
      {"NumpadEnter", "KeypadEnter"},
      {"NumpadAdd", "KeypadPlus"},
      {"NumpadSubtract", "KeypadMinus"},
      {"Tab", "Tab"},
      {"Backspace", "Backspace"},
      {"Insert", "Insert"},
      {"Delete", "Delete"},
      {"Home", "Home"},
      {"End", "End"},
      {"ShiftLeft", "LeftShift"},
      {"ShiftRight", "RightShift"},
      {"ControlLeft", "LeftControl"},
      {"ControlRight", "RightControl"},
      {"AltLeft", "LeftAlt"},
      {"AltRight", "RightAlt"},
      {"Minus", "Minus"},
      {"Equal", "Equals"},
      {"Comma", "Comma"},
      {"Period", "Period"},
      {"Slash", "Slash"},
      {"Backslash", "Backslash"},
      {"Semicolon", "Semicolon"},
      {"Quote", "Quote"},
      {"BracketLeft", "LeftBracket"},
      {"BracketRight", "RightBracket"},
      {"Backquote", "BackQuote"},
  };
  auto it = named.find(code);
  return it == named.end() ? std::string() : it->second;
}

}  // namespace web
