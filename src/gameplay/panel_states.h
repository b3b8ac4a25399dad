// The driving panel shows what it has switched: ENGINE, LIGHTS, CABIN, BELL and DOOR say on or off (and
// are lit while on), BRAKE is lit while the brakes hold, the maximum-speed slider shows its number and the lever's
// label says which way the junction is set, also after the lever has sprung back.
#pragma once

#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "platform/rail/door_controller.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class PanelStates final : public engine::Behaviour<PanelStates> {
 public:
  static void describe(engine::ClassBuilder<PanelStates>& c);

  engine::Ref<rail::Locomotive> train;
  engine::Ref<rail::DoorController> doors;
  engine::ObjectRef engineButton, lightsButton, cabinLightsButton, bellButton, doorButton, brakeButton;
  engine::ObjectRef maxSpeed, maxSpeedLabel, leverLabel;

  /// Which way the junction of the level being played is set: "LEFT", "STRAIGHT" or "RIGHT"; empty on a
  /// level without a junction.
  static std::string junctionSetting();

  void onStart() override;
  void onUpdate() override;

 private:
  static constexpr size_t kButtons = 6;
  void lit(size_t i, engine::ObjectRef button, bool on);
  void say(size_t i, engine::ObjectRef r, const std::string& s);
  // What each label last said and what it said it of: a text is formatted again only when its state or
  // the language changes, not every frame.
  struct Said {
    long long state = -1;
    uint32_t revision = 0;
    std::string text;
  };
  std::array<Said, kButtons + 2> said_{};
  template <class Make>
  const std::string& phrase(size_t i, long long state, Make make);
  std::array<engine::Vec4, kButtons> base_{};
  // Found once, not every frame: a widget's text and face, found again when the widget or its
  // component changes. Texts by button, then the maximum speed's and the lever's labels.
  template <class T>
  struct Found {
    engine::ObjectRef of;
    engine::Ref<T> it;
  };
  static constexpr size_t kMaxSpeedText = kButtons, kLeverText = kButtons + 1;
  std::array<Found<engine::UiText>, kButtons + 2> texts_{};
  std::array<Found<engine::UiImage>, kButtons> faces_{};
  Found<engine::UiSlider> slider_{};
  engine::UiText* text(size_t i, engine::ObjectRef r);
  template <class T, class Find>
  static T* cached(Found<T>& f, engine::ObjectRef r, Find find);
};

}  // namespace gameplay
