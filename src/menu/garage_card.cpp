/*
 * Redraws the card every frame from the controller's currentTrain, the stored progress and the
 * shop's own price table, so an arrow press or a purchase needs no call into this component. A
 * part whose object is absent is skipped and the others still update.
 */
#include "menu/garage_card.h"

#include "menu/gui_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace menu {

void GarageCard::describe(engine::ClassBuilder<GarageCard>& c) {
  c.name("GarageCard");
  c.field("nameLabel", &GarageCard::nameLabel);
  c.field("priceGroup", &GarageCard::priceGroup);
  c.field("ownedLabel", &GarageCard::ownedLabel);
  c.field("purchaseBtn", &GarageCard::purchaseBtn);
  c.value("affordable", &GarageCard::affordable_);
}

void GarageCard::onStart() {
  // Saved before onUpdate first tints the image, as this is the colour it goes back to.
  if (engine::Object* b = purchaseBtn.tryGet())
    if (auto* img = b->find<engine::UiImage>()) buyColor_ = img->color;
}

void GarageCard::onUpdate() {
  const GuiManager* g = GuiManager::instance.tryGet();
  if (!g) return;
  const int32_t i = g->currentTrain;
  // Guards the price lookup below: four prices let 0 to 3 through.
  if (i < 0 || i >= int32_t(GuiManager::kPrices.size())) return;
  if (engine::Object* n = nameLabel.tryGet())
    if (auto* t = n->find<engine::UiText>(); t && i < int32_t(names.size())) t->text = names[size_t(i)];
  // Owned as the choose and buy buttons tell it, so the card never disagrees with them. The price
  // stays: "Owned" is shown beside it, never instead.
  const bool owned = state::read(engine(), state::playerKey(i).c_str()) == 1;
  if (engine::Object* p = priceGroup.tryGet(); p && !p->activeSelf()) p->setActive(true);
  if (engine::Object* o = ownedLabel.tryGet(); o && o->activeSelf() != owned) o->setActive(owned);
  if (engine::Object* b = purchaseBtn.tryGet())
    if (auto* img = b->find<engine::UiImage>()) {
      // An exact balance is enough, as in balanceAfterPurchase: for train 1, 2000 coins keep the
      // colour and 1999 grey it.
      affordable_ = state::read(engine(), state::kCoins) >= GuiManager::kPrices[size_t(i)];
      img->color = affordable_ ? buyColor_ : engine::Vec4{0.45f, 0.45f, 0.48f, 1};
    }
}

}  // namespace menu
