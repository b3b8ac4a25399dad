// The garage's card for the train in view: its name, its labelled price and "Owned" beside it; the
// buy button looks unavailable while the balance does not cover the price (it still takes the press,
// which shows why).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace menu {

class GarageCard final : public engine::Behaviour<GarageCard> {
 public:
  static void describe(engine::ClassBuilder<GarageCard>& c);

  std::vector<std::string> names;  // by train index
  engine::ObjectRef nameLabel, priceGroup, ownedLabel, purchaseBtn;

  void onStart() override;
  void onUpdate() override;

 private:
  engine::Vec4 buyColor_{1, 1, 1, 1};
  bool affordable_ = true;
};

}  // namespace menu
