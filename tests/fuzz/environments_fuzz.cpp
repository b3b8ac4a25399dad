// environments.json: any bytes either read as the environments or fail with EnvironmentsError.
#include "content/environments.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    content::loadEnvironments(fuzz::inputFile(data, size, "environments.json"));
  } catch (const content::EnvironmentsError&) {
  }
  return 0;
}
