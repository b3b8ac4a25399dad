// A recorded run played back in the live game ("Replay" on the complete and fail panels): the run's
// start is set up, its frames drive the engine with their own lengths and inputs, and the player's
// progress and bests are set aside meanwhile, so watching a run credits nothing and beats no best.
#pragma once

#include <memory>
#include <optional>

#include "app/run_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/playback.h"
#include "platform/engine/ui.h"

namespace app {

class RunPlayback final : public engine::Playback {
 public:
  RunPlayback(engine::Engine& e, RunRecord run);
  ~RunPlayback() override;
  RunPlayback(const RunPlayback&) = delete;
  RunPlayback& operator=(const RunPlayback&) = delete;

  std::optional<double> frame(double realDt) override;
  void frameEnd() override;

 private:
  void begin();
  void restore();

  engine::Engine& e_;
  RunRecord run_;
  size_t next_ = 0;
  bool begun_ = false, done_ = false;
  engine::MemoryStore progress_, records_;
  engine::Store* liveProgress_ = nullptr;
  engine::Store* liveRecords_ = nullptr;
  engine::Ui::KeepClear liveKeepClear_;
  bool liveFocus_ = true;
  engine::PlatformKind livePlatform_ = engine::PlatformKind::Desktop;
  std::shared_ptr<const RunFrame*> current_;
};

}  // namespace app
