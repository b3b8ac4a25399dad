// Scenario keys and steps of the menus: what the share button handed to the platform, and which
// platform answers the bridge ("shared", "shared.count"; step {"bridge": "unavailable"}).
#include <memory>

#include "app/scenario_extensions.h"
#include "content/json_text.h"
#include "platform/android/recording_backend.h"
#include "platform/android/unavailable_backend.h"

namespace app {

void registerMenuScenarioKeys() {
  addScenarioKey("shared", [](engine::Engine&, std::string_view rest) -> KeyAnswer {
    auto rec = std::dynamic_pointer_cast<bridge::RecordingBackend>(bridge::backend());
    if (!rec) return {false, {}, "the bridge to platform classes is not the recording one"};
    const auto& started = rec->started();
    if (rest == ".count") return {true, static_cast<int64_t>(started.size()), {}};
    if (rest.empty()) return {true, started.empty() ? std::string() : bridge::RecordingBackend::describe(started.back()), {}};
    return {false, {}, "\"shared\" knows only \"shared\" and \"shared.count\""};
  });

  addScenarioStep("bridge", [](engine::Engine&, const nlohmann::json& step) {
    const auto& v = step["bridge"];
    const std::string mode = v.is_string() ? v.get<std::string>() : std::string();
    if (mode == "unavailable") {
      bridge::setBackend(std::make_shared<bridge::UnavailableBackend>());
    } else if (mode == "recording" || mode == "no activity") {
      auto rec = std::make_shared<bridge::RecordingBackend>();
      rec->hasActivity = mode == "recording";
      bridge::setBackend(rec);
    } else {
      throw std::invalid_argument("\"bridge\" is \"recording\", \"no activity\" or \"unavailable\", not " + content::excerpt(v));
    }
  });
}

}  // namespace app
