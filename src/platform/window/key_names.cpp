/*
 * Turns a GLFW key code into the engine's name for that key. The runs of letters, digits, keypad
 * digits and function keys are handled first, by arithmetic on the offset from the start of the
 * run; the remaining keys go through a switch, and a code that matches nothing gives an empty
 * string. No state is kept, so the result depends on the code alone.
 */
#include "platform/window/key_names.h"

#include <GLFW/glfw3.h>

namespace window {

namespace {
std::string numbered(const char* prefix, int n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}
}  // namespace

std::string keyName(int key) {
  // Needs GLFW's letter codes to be consecutive: GLFW_KEY_E lies 4 past GLFW_KEY_A, and 'A' + 4
  // gives "E".
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return std::string(1, static_cast<char>('A' + (key - GLFW_KEY_A)));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return numbered("Alpha", key - GLFW_KEY_0);
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return numbered("Keypad", key - GLFW_KEY_KP_0);
  // The offset from F1 starts at zero, hence the + 1: F5 gives 4 + 1, so "F5". F13 and above fall
  // through to the switch and come back empty.
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return numbered("F", key - GLFW_KEY_F1 + 1);
  switch (key) {
    case GLFW_KEY_SPACE:
      return "Space";
    case GLFW_KEY_PAGE_UP:
      return "PageUp";
    case GLFW_KEY_PAGE_DOWN:
      return "PageDown";
    case GLFW_KEY_UP:
      return "UpArrow";
    case GLFW_KEY_DOWN:
      return "DownArrow";
    case GLFW_KEY_LEFT:
      return "LeftArrow";
    case GLFW_KEY_RIGHT:
      return "RightArrow";
    case GLFW_KEY_ESCAPE:
      return "Escape";
    // The main key and the keypad's have different names, so code that accepts either has to
    // compare with both.
    case GLFW_KEY_ENTER:
      return "Return";
    case GLFW_KEY_KP_ENTER:
      return "KeypadEnter";
    case GLFW_KEY_KP_ADD:
      return "KeypadPlus";
    case GLFW_KEY_KP_SUBTRACT:
      return "KeypadMinus";
    case GLFW_KEY_TAB:
      return "Tab";
    case GLFW_KEY_BACKSPACE:
      return "Backspace";
    case GLFW_KEY_INSERT:
      return "Insert";
    case GLFW_KEY_DELETE:
      return "Delete";
    case GLFW_KEY_HOME:
      return "Home";
    case GLFW_KEY_END:
      return "End";
    case GLFW_KEY_LEFT_SHIFT:
      return "LeftShift";
    case GLFW_KEY_RIGHT_SHIFT:
      return "RightShift";
    case GLFW_KEY_LEFT_CONTROL:
      return "LeftControl";
    case GLFW_KEY_RIGHT_CONTROL:
      return "RightControl";
    case GLFW_KEY_LEFT_ALT:
      return "LeftAlt";
    case GLFW_KEY_RIGHT_ALT:
      return "RightAlt";
    case GLFW_KEY_MINUS:
      return "Minus";
    case GLFW_KEY_EQUAL:
      return "Equals";
    case GLFW_KEY_COMMA:
      return "Comma";
    case GLFW_KEY_PERIOD:
      return "Period";
    case GLFW_KEY_SLASH:
      return "Slash";
    case GLFW_KEY_BACKSLASH:
      return "Backslash";
    case GLFW_KEY_SEMICOLON:
      return "Semicolon";
    case GLFW_KEY_APOSTROPHE:
      return "Quote";
    case GLFW_KEY_LEFT_BRACKET:
      return "LeftBracket";
    case GLFW_KEY_RIGHT_BRACKET:
      return "RightBracket";
    case GLFW_KEY_GRAVE_ACCENT:
      return "BackQuote";
    default:
      return "";
  }
}

}  // namespace window
