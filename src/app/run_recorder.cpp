/*
 * Turns the engine's journal calls into run records. Input calls append to heard_; frame() moves
 * that list into frame_ for the frame about to run, and sample() adds changes of cover and
 * keep-clear areas to the same frame. frameEnd() appends frame_ to run_ while a gameplay run is
 * open, and end() closes the run once the judge's outcome is no longer Driving.
 */
#include "app/run_recorder.h"

#include <cctype>
#include <cstdio>

#include "app/control_path.h"
#include "app/run_digest.h"
#include "gameplay/level_manager.h"
#include "gameplay/run_judge.h"
#include "platform/engine/file_output.h"
#include "platform/engine/ui.h"

namespace app {

namespace {
// Letter case is ignored, so "Gameplay" and "GAMEPLAY" both match; the cast to unsigned char is
// needed because tolower is undefined for negative values.
bool isGameplayScene(const std::string& scene) {
  std::string s = scene;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s == "gameplay";
}
bool sameKeepClear(const std::vector<engine::Rect>& a, const std::vector<engine::Rect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].min != b[i].min || a[i].max != b[i].max) return false;
  return true;
}
}  // namespace

RunRecorder::RunRecorder(engine::Engine& e, std::optional<std::filesystem::path> dir)
    : e_(e), dir_(std::move(dir)), self_(std::make_shared<RunRecorder*>(this)) {
  e_.input().journal = this;
  serial_ = e_.sceneSerial();
  covered_ = e_.covered();
  keepClear_ = e_.ui().keepClearSource();
  carried_ = e_.input().carried();
  // Nothing here takes the callback back from the engine, so it holds a weak pointer: once the
  // recorder is gone the lock fails or the pointer it reaches is null.
  std::weak_ptr<RunRecorder*> back = self_;
  e_.addEventSource([back] {
    if (auto p = back.lock(); p && *p) (*p)->sample();
  });
}

RunRecorder::~RunRecorder() {
  *self_ = nullptr;
  if (e_.input().journal == this) e_.input().journal = nullptr;
}

std::filesystem::path RunRecorder::fileFor(const std::filesystem::path& dir, int level) {
  return dir / ("level-" + std::to_string(level) + ".qrun");
}

// Cover, keep-clear areas and held input come from the recorder's last known copies, not from the
// engine: what changed since is recorded as events of the coming frame and would otherwise count
// twice.
RunStart RunRecorder::snapshot() const {
  RunStart s;
  s.store = e_.store().all();
  s.screen = e_.ui().screen();
  s.keepClear = keepClear_;
  const engine::Time& t = e_.time();
  s.now = t.now;
  s.unscaledNow = t.unscaledNow;
  s.scale = t.scale;
  s.frame = t.frame;
  s.fixedAccumulator = e_.fixedAccumulator();
  s.windowFocus = e_.windowFocus();
  s.covered = covered_;
  s.input = carried_;
  return s;
}

void RunRecorder::frame(double realDt) {
  // A run played back is not driven again: nothing of it is recorded.
  if (e_.playing()) {
    heard_.clear();
    start_.reset();
    return;
  }
  // A scene comes up in this frame's activation step: where it starts is how things stand now.
  if (e_.scenePending())
    start_ = snapshot();
  else
    start_.reset();
  // Comes after snapshot() and before sample(): sample() overwrites the copies the snapshot reads,
  // and its events would be lost if frame_ were replaced after it.
  frame_ = RunFrame{realDt, std::move(heard_)};
  heard_.clear();
  sample();  // what changed between the frames (an ad closed by hand) counts from this frame's start
}

void RunRecorder::sample() {
  if (e_.covered() != covered_) {
    covered_ = e_.covered();
    RunEvent ev;
    ev.kind = RunEvent::Kind::Covered;
    ev.on = covered_;
    frame_.events.push_back(std::move(ev));
  }
  std::vector<engine::Rect> rects = e_.ui().keepClearSource();
  if (!sameKeepClear(rects, keepClear_)) {
    keepClear_ = rects;
    RunEvent ev;
    ev.kind = RunEvent::Kind::KeepClear;
    ev.rects = std::move(rects);
    frame_.events.push_back(std::move(ev));
  }
}

void RunRecorder::frameEnd() {
  carried_ = e_.input().carried();
  if (e_.playing()) {
    // Keeping up with the serial here stops the played-back scene from passing for a new run once
    // playback ends.
    serial_ = e_.sceneSerial();
    run_.reset();
    frame_ = {};
    if (watcher) watcher->runLeft();
    return;
  }
  if (e_.sceneSerial() != serial_) {
    serial_ = e_.sceneSerial();
    run_.reset();  // a run the player left (restart, home) is not kept
    if (watcher) watcher->runLeft();
    if (start_ && isGameplayScene(e_.sceneName())) {
      run_.emplace();
      trace_.clear();
      // The frame that brought the scene up is the run's first one, appended below; with the
      // start's now at 12.0 and the clock at 12.5, runFrame() hears 0.5.
      run_->start = std::move(*start_);
      run_->start.scene = e_.sceneName();
      if (auto* lm = gameplay::LevelManager::instance.tryGet()) run_->start.level = lm->level();
      if (watcher) watcher->runStarted(run_->start);
    }
  }
  start_.reset();
  if (!run_) return;
  run_->frames.push_back(std::move(frame_));
  frame_ = {};
  if (watcher) watcher->runFrame(e_.time().now - run_->start.now);
  auto* judge = gameplay::RunJudge::instance.tryGet();
  // Settled before the digest and the outcome are read; RunPlayback::frameEnd() settles at the
  // same point.
  if (judge) judge->settle();
  if (tracing_) trace_.push_back(sceneDigest(e_));
  if (judge && judge->outcome() != gameplay::RunJudge::Outcome::Driving) end();
}

void RunRecorder::end() {
  auto* judge = gameplay::RunJudge::instance.tryGet();
  RunRecord& r = *run_;
  r.end.result = judge->outcome() == gameplay::RunJudge::Outcome::Finished ? RunResult::Finished : RunResult::Failed;
  r.end.stars = judge->stars();
  r.end.gameSeconds = e_.time().now - r.start.now;
  r.end.digest = sceneDigest(e_);
  if (tracing_) {
    std::printf("quorvel: level %d's frame digests: %s\n", r.start.level, digestList(trace_).c_str());
    std::fflush(stdout);
  }
  last_ = std::move(run_);
  // A moved-from optional still holds a value, so without the reset frameEnd() would go on
  // appending to an emptied run.
  run_.reset();
  if (watcher) watcher->runEnded(*last_);
  // Level stays 0 when no LevelManager was live at the start; such a run is kept as lastRun() but
  // not written.
  if (!dir_ || last_->start.level < 1) return;
  const std::filesystem::path file = fileFor(*dir_, last_->start.level);
  try {
    std::error_code ec;
    std::filesystem::create_directories(*dir_, ec);
    engine::writeWholeFile(file, encodeRun(*last_));
    ++written_;
  } catch (const std::exception& ex) {
    // The first failure is kept and printed; later ones pass silently, and a later success does
    // not clear it.
    if (writeError_.empty()) {
      writeError_ = ex.what();
      std::fprintf(stderr, "quorvel: the run of level %d is not recorded: %s\n", last_->start.level, ex.what());
    }
  }
}

void RunRecorder::key(const std::string& name, bool down) {
  RunEvent ev;
  ev.kind = down ? RunEvent::Kind::KeyDown : RunEvent::Kind::KeyUp;
  ev.text = name;
  heard_.push_back(std::move(ev));
}

void RunRecorder::pointer(Pointer kind, engine::Vec2 position, int pointerId) {
  RunEvent ev;
  ev.kind = kind == Pointer::Down   ? RunEvent::Kind::PointerDown
            : kind == Pointer::Move ? RunEvent::Kind::PointerMove
                                    : RunEvent::Kind::PointerUp;
  ev.position = position;
  ev.pointer = pointerId;
  heard_.push_back(std::move(ev));
}

void RunRecorder::touches(const std::vector<engine::Touch>& touches) {
  RunEvent ev;
  ev.kind = RunEvent::Kind::Touches;
  ev.touches = touches;
  heard_.push_back(std::move(ev));
}

void RunRecorder::focus(bool hasFocus) {
  RunEvent ev;
  ev.kind = RunEvent::Kind::Focus;
  ev.on = hasFocus;
  heard_.push_back(std::move(ev));
}

void RunRecorder::screen(const engine::ScreenInfo& screen) {
  RunEvent ev;
  ev.kind = RunEvent::Kind::Screen;
  ev.screen = screen;
  heard_.push_back(std::move(ev));
}

// The control is stored by its path, since an object reference would mean nothing when the file is
// read back.
void RunRecorder::click(const engine::Object& control) {
  RunEvent ev;
  ev.kind = RunEvent::Kind::Click;
  ev.text = controlPath(control);
  heard_.push_back(std::move(ev));
}

void RunRecorder::drag(const engine::Object& control, float value) {
  RunEvent ev;
  ev.kind = RunEvent::Kind::Drag;
  ev.text = controlPath(control);
  ev.value = value;
  heard_.push_back(std::move(ev));
}

void RunRecorder::release(const engine::Object& control) {
  RunEvent ev;
  ev.kind = RunEvent::Kind::Release;
  ev.text = controlPath(control);
  heard_.push_back(std::move(ev));
}

}  // namespace app
