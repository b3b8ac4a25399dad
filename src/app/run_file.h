// A recorded run: where a level's drive started (the level, the progress it read, the clock, the screen,
// what was held) and every frame after it with what the player did before it, up to the finish or the
// fail, with the result and a digest of the state it ended in. Written as a small versioned binary
// file (docs/replays.md); read back checked, every fault named.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/ui.h"

namespace app {

/// A file that is not a run this build can play: cut, damaged, empty, or of another version.
class RunFileError : public std::runtime_error {
 public:
  explicit RunFileError(const std::string& what) : std::runtime_error(what) {}
};

/// One thing the player did, in the order it happened.
struct RunEvent {
  enum class Kind : uint8_t {
    KeyDown = 1,
    KeyUp,
    PointerDown,
    PointerMove,
    PointerUp,
    Touches,
    Focus,
    Screen,
    Click,
    Drag,
    Release,
    // Seen in the frame's platform step, after the ad network's events: applied there on replay.
    Covered,
    KeepClear,
  };
  Kind kind = Kind::KeyDown;
  std::string text;  // a key's name, or a control's path (Click, Drag, Release)
  engine::Vec2 position{0, 0};
  int32_t pointer = 0;
  float value = 0;
  bool on = false;  // Focus, Covered
  std::vector<engine::Touch> touches;
  engine::ScreenInfo screen;
  std::vector<engine::Rect> rects;  // KeepClear

  /// Whether the event is applied inside the frame's platform step rather than before the frame.
  bool inFrame() const { return kind == Kind::Covered || kind == Kind::KeepClear; }
};

struct RunFrame {
  double dt = 0;  // real seconds
  std::vector<RunEvent> events;
};

/// How the run ended.
enum class RunResult : uint8_t { Finished = 1, Failed = 2 };

struct RunStart {
  int32_t level = 0;
  std::string scene;                                   // the name the scene was loaded by
  std::vector<std::pair<std::string, int32_t>> store;  // the progress keys as they stood
  engine::ScreenInfo screen;
  std::vector<engine::Rect> keepClear;
  double now = 0, unscaledNow = 0, scale = 1, fixedAccumulator = 0;
  uint64_t frame = 0;
  bool windowFocus = true, covered = false;
  engine::Input::Carried input;
};

struct RunEnd {
  RunResult result = RunResult::Finished;
  int32_t stars = 0;
  double gameSeconds = 0;
  uint64_t digest = 0;
};

struct RunRecord {
  RunStart start;
  std::vector<RunFrame> frames;
  RunEnd end;
};

/// The format's version this build writes and reads.
inline constexpr uint8_t kRunFileVersion = 1;

/// The bytes of a run's file.
std::string encodeRun(const RunRecord& run);
/// Reads a run's file; throws RunFileError saying what is wrong (without the file's name).
RunRecord decodeRun(std::string_view bytes);

/// CRC-32 (the zip polynomial): the run file's checksum, and the best run file's.
namespace run_codec {
uint32_t crc32(std::string_view bytes);
}

/// "finished" or "failed".
const char* resultName(RunResult r);

}  // namespace app
