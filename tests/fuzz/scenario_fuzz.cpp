// A scenario file: the runner answers any bytes with an exit code (2 for a malformed file) and
// never crashes or throws. Each input launches the game, so inputs that would play for long are
// left out: the reader and the first frames are what is searched.
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

#include "app/scenario_runner.h"

namespace {

bool playsLong(const std::string& text) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) return false;
  double seconds = 0;
  for (const auto& step : doc["steps"]) {
    if (!step.is_object()) continue;
    for (const char* k : {"wait", "frames"}) {
      if (step.contains(k) && step[k].is_number()) seconds += step[k].get<double>() / (k[0] == 'w' ? 1.0 : 60.0);
    }
  }
  return !(seconds <= 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (size > 4096 || playsLong(text)) return -1;
  app::LaunchOptions opts;
  opts.headless = true;
  opts.temporaryStore = true;
  std::ostringstream out, err;
  const int rc = app::runScenarioText(text, "fuzz.json", opts, out, err);
  if (rc < 0 || rc > 2) __builtin_trap();
  return 0;
}
