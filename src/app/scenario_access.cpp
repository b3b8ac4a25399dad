// Scenario keys of the settings that fit the game to who plays it: the stored preferences, the language
// spoken, the text size, reduced motion and captions ("preference.Language", "language", "textScale",
// "reducedMotion", "captionsOn", "cameraShake"), and where a control sits across the screen
// ("across.Class.field": its centre, 0 at the left edge, 1 at the right).
#include <algorithm>
#include <string>

#include "app/scenario_extensions.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace app {

// A prefix also matches longer keys, so "languages" reaches the "language" resolver with rest "s";
// the keys that take no suffix refuse such leftovers instead of answering for a misspelt name.
void registerAccessScenarioKeys() {
  addScenarioKey("preference.", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (rest.empty()) return {false, {}, "\"preference.\" names no key"};
    return {true, static_cast<int64_t>(e.preferences().read(std::string(rest))), {}};
  });
  addScenarioKey("language", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"language\" takes no suffix"};
    return {true, e.strings().language(), {}};
  });
  addScenarioKey("textScale", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"textScale\" takes no suffix"};
    // The float is widened, rounding included: 1.1f answers about 1.10000002.
    return {true, static_cast<double>(e.ui().textScale), {}};
  });
  addScenarioKey("reducedMotion", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"reducedMotion\" takes no suffix"};
    return {true, state::reducedMotion(e), {}};
  });
  addScenarioKey("captionsOn", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"captionsOn\" takes no suffix"};
    return {true, state::captionsOn(e), {}};
  });
  // Splits at the first dot: for "across.Hud.pedal", rest is "Hud.pedal", the class "Hud" and the
  // field "pedal". Each lookup that fails answers with its own problem text instead of throwing.
  addScenarioKey("across.", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return {false, {}, "\"across.\" needs Class.field"};
    engine::Component* c = e.findComponent(rest.substr(0, dot));
    if (!c) return {false, {}, "no live " + std::string(rest.substr(0, dot))};
    const auto& fields = c->info().fields;
    auto it = fields.find(std::string(rest.substr(dot + 1)));
    if (it == fields.end() || !it->second.objects) return {false, {}, "no object field " + std::string(rest)};
    const auto objects = it->second.objects(*c);
    // A field may refer to several objects; the first one stands for it, and an empty list or a
    // null first reference counts as no object.
    const engine::Object* o = objects.empty() ? nullptr : objects.front().tryGet();
    if (!o) return {false, {}, std::string(rest) + " refers to no object"};
    const engine::Ui::Batch batch(e.ui());
    // Not clamped: on a screen 1920 pixels wide a centre at 960 answers 0.5, and one at 2112
    // answers 1.1.
    return {true, static_cast<double>(e.ui().rectOf(*o).center().x / e.ui().pixelSize().x), {}};
  });
  addScenarioKey("cameraShake", [](engine::Engine& e, std::string_view rest) -> KeyAnswer {
    if (!rest.empty()) return {false, {}, "\"cameraShake\" takes no suffix"};
    // Answers the strongest live shake, so amounts 0.2 and 0.5 give 0.5; the separate flag tells a
    // shake standing at 0 from a scene that has none.
    float most = 0;
    bool any = false;
    e.forEachLive<engine::CameraShake>([&](engine::CameraShake& k) {
      any = true;
      most = std::max(most, k.amount);
    });
    if (!any) return {false, {}, "no camera shake in this scene"};
    return {true, static_cast<double>(most), {}};
  });
}

}  // namespace app
