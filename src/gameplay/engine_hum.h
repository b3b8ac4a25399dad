// The engine's sound: heard while the engine runs, higher as the train goes faster.
#pragma once

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class EngineHum final : public engine::Behaviour<EngineHum> {
 public:
  static void describe(engine::ClassBuilder<EngineHum>& c);
  engine::Ref<rail::Locomotive> train;
  engine::Ref<engine::AudioSource> source;
  float volume = 0.35f;

  void onUpdate() override;
};

}  // namespace gameplay
