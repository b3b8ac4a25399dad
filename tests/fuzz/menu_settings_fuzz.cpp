// menu.json: any bytes either read as settings or fail with MenuSettingsError.
#include "content/menu_settings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    content::loadMenuSettings(fuzz::inputFile(data, size, "menu.json"));
  } catch (const content::MenuSettingsError&) {
  }
  return 0;
}
