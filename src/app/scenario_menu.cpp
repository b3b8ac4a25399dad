// Scenario keys and steps of the menus: what the share button handed to the platform, and which
// platform answers the bridge ("shared", "shared.count"; step {"bridge": "unavailable"}).
#include <memory>

#include "app/game.h"
#include "app/scenario_extensions.h"
#include "content/json_text.h"
#include "platform/android/recording_backend.h"
#include "platform/android/unavailable_backend.h"

namespace app {

void registerMenuScenarioKeys() {
  // The prefix has no dot, so one resolver serves both keys: "shared" arrives with an empty rest
  // and "shared.count" with ".count".
  addScenarioKey("shared", [](engine::Engine&, std::string_view rest) -> KeyAnswer {
    // Holding the shared pointer keeps the backend alive while rec, a plain pointer obtained from
    // it, is in use.
    const std::shared_ptr<bridge::Backend> in = bridge::backend();
    const bridge::RecordingBackend* rec = in ? in->recording() : nullptr;
    if (!rec) return {false, {}, "the bridge to platform classes is not the recording one"};
    const auto& started = rec->started();
    if (rest == ".count") return {true, static_cast<int64_t>(started.size()), {}};
    // Before anything is shared the key exists and answers an empty string; afterwards the latest
    // entry is described.
    if (rest.empty())
      return {true, started.empty() ? std::string() : bridge::RecordingBackend::describe(started.back()), {}};
    return {false, {}, "\"shared\" knows only \"shared\" and \"shared.count\""};
  });

  addScenarioKey("copied", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"copied\" takes no suffix"};
    return {true, e.app().lastCopied(), {}};
  });
  addScenarioKey("notice", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"notice\" takes no suffix"};
    // The text counts while its time is running; at 0 seconds left the answer is empty even if the
    // text is still stored.
    return {true, e.app().noticeSeconds > 0 ? e.app().notice : std::string(), {}};
  });

  addScenarioStep("bridge", [](engine::Engine& e, const nlohmann::json& step) {
    const auto& v = step["bridge"];
    // A value that is not a string becomes an empty mode, which matches no branch and ends in the
    // throw below, before the backend is replaced.
    const std::string mode = v.is_string() ? v.get<std::string>() : std::string();
    if (mode == "unavailable") {
      bridge::setBackend(std::make_shared<bridge::UnavailableBackend>());
    } else if (mode == "clipboard") {
      bridge::setBackend(desktopShareSheet(e));
    } else if (mode == "recording" || mode == "no activity") {
      auto rec = std::make_shared<bridge::RecordingBackend>();
      // Both modes record; "no activity" differs in leaving hasActivity false.
      rec->hasActivity = mode == "recording";
      bridge::setBackend(rec);
    } else {
      throw std::invalid_argument(
          "\"bridge\" is \"recording\", \"no activity\", \"clipboard\" or \"unavailable\", not " + content::excerpt(v));
    }
  });
}

}  // namespace app
