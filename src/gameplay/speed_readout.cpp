#include "gameplay/speed_readout.h"

#include <cmath>
#include <string>

namespace gameplay {

void SpeedReadout::describe(engine::ClassBuilder<SpeedReadout>& c) {
  c.name("SpeedReadout");
  c.field("label", &SpeedReadout::label);
}

void SpeedReadout::onUpdate() {
  rail::Locomotive* loco = train.tryGet();
  engine::UiText* text = label.tryGet();
  if (!loco || !text) return;
  const int kmh = static_cast<int>(std::lround(std::fabs(loco->speedKmh())));
  if (kmh == shown_) return;
  shown_ = kmh;
  text->text = std::to_string(kmh) + " km/h";
}

}  // namespace gameplay
