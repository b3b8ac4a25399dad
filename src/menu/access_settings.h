// The settings that fit the game to who plays it: language, text size, the driving panel for the left
// hand, reduced motion, captions of sound cues and the ghost of the best run. Each button goes to the next choice,
// keeps it in the preferences and says on its caption what is chosen.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui.h"

namespace menu {

class AccessSettings final : public engine::Behaviour<AccessSettings> {
 public:
  static void describe(engine::ClassBuilder<AccessSettings>& c);

  engine::ObjectRef settingPanel, accessPanel;  // the settings, and this page of them over it
  engine::ObjectRef languageButton, textSizeButton, handButton, motionButton, captionsButton, ghostButton;

  void onStart() override;
  void onUpdate() override;

  /// Opens this page of the settings from the first one, and goes back to it.
  void open();
  void close();
  bool shown() const;

  void nextLanguage();
  void nextTextSize();
  void toggleLeftHanded();
  void toggleReducedMotion();
  void toggleCaptions();
  void toggleGhost();
  /// Writes what each button says from the preferences.
  void showChoices();
};

}  // namespace menu
