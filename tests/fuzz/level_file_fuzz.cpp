// A level pattern file: any bytes either read as a pattern or fail with LevelDataError.
#include "content/level_data.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    content::loadPatternFile(fuzz::inputFile(data, size, "pattern_01.json"));
  } catch (const content::LevelDataError&) {
  }
  return 0;
}
