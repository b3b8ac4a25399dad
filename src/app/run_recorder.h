// Records every level driven as its inputs: listens to the engine's input journal, starts a run on the
// frame a gameplay scene comes up, ends it when the complete or the fail panel shows, and keeps the
// last one (and, with --record DIR, writes each to DIR/level-N.qrun).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_journal.h"

namespace app {

/// Hears how each recorded run goes (the ghost of the best run keeps its trail and its ghost this way).
class RunWatcher {
 public:
  virtual ~RunWatcher() = default;
  /// The run's scene came up, in this frame's end.
  virtual void runStarted(const RunStart& start) = 0;
  /// A frame of the run ended, `seconds` of game time after its start.
  virtual void runFrame(double seconds) = 0;
  /// The run ended (finished or failed); its scene is still up.
  virtual void runEnded(const RunRecord& run) = 0;
  /// The scene of the last run went, or a playback started.
  virtual void runLeft() = 0;
};

class RunRecorder final : public engine::InputJournal {
 public:
  /// Listens to `e` until destroyed; `dir`, when given, gets one file per level (made when missing).
  RunRecorder(engine::Engine& e, std::optional<std::filesystem::path> dir);
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  /// The last run that ended (finished or failed), if any.
  const std::optional<RunRecord>& lastRun() const { return last_; }
  /// Runs written to the folder, and the first write that failed (empty when none did).
  int written() const { return written_; }
  const std::string& writeError() const { return writeError_; }
  /// With `on`, each run ends with a line on stdout of the digest after each of its frames.
  void traceDigests(bool on) { tracing_ = on; }
  /// Hears each run from its start; null for none. Not owned.
  RunWatcher* watcher = nullptr;
  /// Where a level's run goes in `dir`.
  static std::filesystem::path fileFor(const std::filesystem::path& dir, int level);

  void frame(double realDt) override;
  void frameEnd() override;
  void key(const std::string& name, bool down) override;
  void pointer(Pointer kind, engine::Vec2 position, int pointerId) override;
  void touches(const std::vector<engine::Touch>& touches) override;
  void focus(bool hasFocus) override;
  void screen(const engine::ScreenInfo& screen) override;
  void click(const engine::Object& control) override;
  void drag(const engine::Object& control, float value) override;
  void release(const engine::Object& control) override;

 private:
  void sample();  // in the frame's platform step, after the ad network's events
  void end();
  RunStart snapshot() const;

  engine::Engine& e_;
  std::optional<std::filesystem::path> dir_;
  std::shared_ptr<RunRecorder*> self_;  // the event source's way back, cleared when this goes
  std::vector<RunEvent> heard_;         // since the last frame ended: the next frame's
  RunFrame frame_;                      // the frame running now
  engine::Input::Carried carried_;      // what was held when the last frame ended
  bool covered_ = false;
  std::vector<engine::Rect> keepClear_;
  uint32_t serial_ = 0;
  std::optional<RunStart> start_;  // taken as a frame begins with a scene waiting to come up
  std::optional<RunRecord> run_;
  std::optional<RunRecord> last_;
  int written_ = 0;
  bool tracing_ = false;
  std::vector<uint64_t> trace_;  // the running run's digests, frame by frame, while tracing
  std::string writeError_;
};

}  // namespace app
