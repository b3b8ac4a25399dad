/*
 * Runs browser key codes through web::keyName from one table and compares each result with the
 * engine's name for that key, an empty string standing for a code that has none.
 */
#include <gtest/gtest.h>

#include "platform/web/web_frontend.h"

namespace {

// The names must be those of the desktop (window/key_names.cpp): the kit's bindings name them.
TEST(WebKeyNames, DomCodesMapToTheEnginesNames) {
  struct Case {
    const char* code;
    // Empty where the code must be refused: near misses such as "F0", "F13" or "KeyAB" show that a
    // matching start is not enough.
    const char* name;
  } cases[] = {
      {"KeyA", "A"},
      {"KeyZ", "Z"},
      {"KeyE", "E"},
      {"Digit0", "Alpha0"},
      {"Digit2", "Alpha2"},
      {"Numpad7", "Keypad7"},
      {"F1", "F1"},
      {"F12", "F12"},
      {"Space", "Space"},
      {"PageUp", "PageUp"},
      {"PageDown", "PageDown"},
      {"ArrowUp", "UpArrow"},
      {"ArrowLeft", "LeftArrow"},
      {"Escape", "Escape"},
      {"Enter", "Return"},
      {"NumpadEnter", "KeypadEnter"},
      {"ShiftLeft", "LeftShift"},
      {"ControlRight", "RightControl"},
      {"Equal", "Equals"},
      {"Backquote", "BackQuote"},
      // Not keys the engine names.
      {"F13", ""},
      {"F0", ""},
      {"Keya", ""},
      {"KeyAB", ""},
      {"Digit", ""},
      {"NumpadDecimal", ""},
      {"MetaLeft", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(web::keyName(c.code), c.name) << c.code;
}

}  // namespace
