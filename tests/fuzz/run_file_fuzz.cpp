// A recorded run's file: the reader answers any bytes with a run or a RunFileError, never a crash, a
// hang or a huge allocation; what it reads writes back to the same run.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/run_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const app::RunRecord run = app::decodeRun(bytes);
    const std::string again = app::encodeRun(run);
    if (app::encodeRun(app::decodeRun(again)) != again) std::abort();
  } catch (const app::RunFileError&) {
  }
  return 0;
}
