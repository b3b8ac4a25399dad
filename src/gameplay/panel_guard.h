// Keeps the driving panel and the hints out of the way of the cards that cover a level (pause, failed,
// complete, the fade between them and the loading screen): while one is shown the panel is faded out and
// takes no presses, so nothing under a card moves the train or the junction, and the hints stand aside.
// Faded out rather than dimmed: a card's medium rectangle moves what it would cover, and a dimmed panel
// moved round it would pile up behind the card.
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace gameplay {

class PanelGuard final : public engine::Behaviour<PanelGuard> {
 public:
  static void describe(engine::ClassBuilder<PanelGuard>& c);

  engine::ObjectRef panel;                // the driving panel; carries the UiGroup this fades and locks
  std::vector<engine::ObjectRef> covers;  // the cards
  engine::ObjectRef hints;                // the parent of every hint; hidden while a card is up
  float dimmedAlpha = 0;

  /// Whether a card covers the level now.
  bool covered() const;

  void onStart() override;
  void onLateUpdate() override;

 private:
  void apply();
};

}  // namespace gameplay
