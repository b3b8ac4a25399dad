/*
 * Packs a recorded run into compact bytes and reads it back. encodeRun drives a Writer through the
 * mark, version, start, frames and end, then adds a checksum; decodeRun drives a Reader through
 * the same fields in the same order. The fields carry no names, so both sides must change
 * together, and a new layout needs a new kRunFileVersion. The Reader throws RunFileError at the
 * first thing it cannot accept, so a caller gets a whole record or none.
 */
#include "app/run_file.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/bit_copy.h"

namespace app {

namespace run_codec {

constexpr char kMark[4] = {'Q', 'R', 'U', 'N'};
// Bounds a reader holds a file to, far above any real run: a damaged count cannot ask for gigabytes.
constexpr size_t kMaxText = 256;
constexpr uint64_t kMaxList = 64;
constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 2;  // two hours at 60 frames a second
constexpr uint64_t kMaxEventsPerFrame = 4096;
constexpr uint64_t kMaxEvents = 2'000'000;

// These numbers are stored in files. An event's tag is kEventBase plus its RunEvent::Kind, so
// reordering the kinds changes what existing files mean.
enum Tag : uint8_t { kEnd = 0, kStep = 1, kEventBase = 0x10 };
// How a frame's length is stored: kFixed stands alone, kMillis is followed by a varint, kExact by
// the eight bytes of a double.
enum DtCode : uint8_t { kFixed = 0, kMillis = 1, kExact = 2 };

// CRC-32 (the zip polynomial). The page build has no zlib (emscripten's ports are not available there),
// and a run must read the same in both, so the few lines are our own.
uint32_t crc32(std::string_view bytes) {
  // Built once, on the first call: entry i is what eight single-bit steps make of the byte i, so
  // the loop below takes a whole byte at a time.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starts from all ones and is inverted at the end, as the zip checksum is; an empty input gives
  // 0.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

class Writer {
 public:
  std::string out;
  void byte(uint8_t b) { out.push_back(static_cast<char>(b)); }
  // Seven bits to a byte, lowest first, the top bit set while more follow: 300 is written as 0xAC
  // 0x02.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    byte(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negatives stay
  // short. Plainly cast to unsigned, -1 would take ten bytes.
  void signedVarint(int64_t v) { varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  // Lowest byte first by shifting, so the file does not depend on the machine's byte order.
  void fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f32(float f) { fixed(bitCopy<uint32_t>(f), 4); }
  void f64(double d) { fixed(bitCopy<uint64_t>(d), 8); }
  // The length counts bytes, and no terminator follows.
  void text(const std::string& s) {
    varint(s.size());
    out += s;
  }
  void vec(engine::Vec2 v) {
    f32(v.x);
    f32(v.y);
  }
  void rects(const std::vector<engine::Rect>& rs) {
    varint(rs.size());
    for (const engine::Rect& r : rs) {
      vec(r.min);
      vec(r.max);
    }
  }
  void touches(const std::vector<engine::Touch>& ts) {
    varint(ts.size());
    for (const engine::Touch& t : ts) {
      signedVarint(t.id);
      vec(t.position);
      vec(t.delta);
      byte(static_cast<uint8_t>(t.phase));
    }
  }
  void screen(const engine::ScreenInfo& s) {
    vec(s.size);
    f32(s.ratio);
    byte(s.touch ? 1 : 0);
    for (float inset : s.safe) f32(inset);
  }
  // Picks a short code only when it gives back exactly the same double, since a replay must step
  // by the recorded lengths. 0.016 rounds to 16 ms and 16 / 1000 equals it, so kMillis is used;
  // 0.0166667 rounds to 17 ms, does not match, and is stored whole.
  void dt(double d) {
    if (d == engine::Time::kFixedStep) return byte(kFixed);
    const double ms = std::round(d * 1000);
    if (ms >= 0 && ms <= 1e6 && ms / 1000 == d) {
      byte(kMillis);
      return varint(static_cast<uint64_t>(ms));
    }
    byte(kExact);
    f64(d);
  }
  // The payload has no length of its own, so a reader must know the kind to find the next entry. A
  // new kind needs a case here and in Reader::event.
  void event(const RunEvent& e) {
    byte(static_cast<uint8_t>(kEventBase + static_cast<uint8_t>(e.kind)));
    using K = RunEvent::Kind;
    switch (e.kind) {
      case K::KeyDown:
      case K::KeyUp:
      case K::Click:
      case K::Release:
        return text(e.text);
      case K::Drag:
        text(e.text);
        return f32(e.value);
      case K::PointerDown:
      case K::PointerMove:
      case K::PointerUp:
        vec(e.position);
        return signedVarint(e.pointer);
      case K::Touches:
        return touches(e.touches);
      case K::Focus:
      case K::Covered:
        return byte(e.on ? 1 : 0);
      case K::Screen:
        return screen(e.screen);
      case K::KeepClear:
        return rects(e.rects);
    }
  }
};

class Reader {
 public:
  // Keeps a view, not a copy: the bytes must outlive the reader.
  explicit Reader(std::string_view b) : bytes_(b) {}
  size_t at() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }
  // For bytes that run out; damaged() is for bytes that are there but cannot be right. Neither
  // returns, so the checks that call them need no else.
  [[noreturn]] void cut(const char* inside) const {
    throw RunFileError("cut short: it ends after " + std::to_string(bytes_.size()) + " bytes, inside " + inside);
  }
  // The position is where reading stands now, usually just past the value that was refused.
  [[noreturn]] void damaged(const std::string& what) const {
    throw RunFileError("damaged at byte " + std::to_string(pos_) + ": " + what);
  }
  uint8_t byte(const char* what) {
    if (pos_ >= bytes_.size()) cut(what);
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  uint64_t varint(const char* what) {
    uint64_t v = 0;
    // Ten bytes at most. The tenth lands at shift 63, where one bit is left, so a value above 1
    // there is refused instead of losing its high bits.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = byte(what);
      v |= uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        if (shift == 63 && b > 1) break;
        return v;
      }
    }
    damaged(std::string("a number too long in ") + what);
  }
  // Undoes the Writer's folding: 3 gives 1 ^ -1 = -2.
  int64_t signedVarint(const char* what) {
    const uint64_t u = varint(what);
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  int32_t int32(const char* what) {
    const int64_t v = signedVarint(what);
    if (v < INT32_MIN || v > INT32_MAX) damaged(std::string(what) + " beyond 32 bits");
    return static_cast<int32_t>(v);
  }
  // Checks the number before the caller allocates or loops by it.
  uint64_t count(const char* what, uint64_t most) {
    const uint64_t n = varint(what);
    if (n > most)
      damaged(std::string("a count of ") + std::to_string(n) + " " + what + " (at most " + std::to_string(most) + ")");
    return n;
  }
  uint64_t fixed(int n, const char* what) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(byte(what)) << (8 * i);
    return v;
  }
  float f32(const char* what) { return bitCopy<float>(static_cast<uint32_t>(fixed(4, what))); }
  double f64(const char* what) { return bitCopy<double>(fixed(8, what)); }
  // NaN and infinities are refused on reading, so later range checks and comparisons need not
  // allow for them.
  float finite32(const char* what) {
    const float f = f32(what);
    if (!std::isfinite(f)) damaged(std::string(what) + " is not a finite number");
    return f;
  }
  double finite64(const char* what) {
    const double d = f64(what);
    if (!std::isfinite(d)) damaged(std::string(what) + " is not a finite number");
    return d;
  }
  std::string text(const char* what) {
    const uint64_t n = count(what, kMaxText);
    // Needed before substr, which would quietly return a shorter string and leave pos_ past the
    // end.
    if (left() < n) cut(what);
    std::string s(bytes_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  engine::Vec2 vec(const char* what) {
    const float x = finite32(what);
    return {x, finite32(what)};
  }
  std::vector<engine::Rect> rects(const char* what) {
    std::vector<engine::Rect> out(count(what, kMaxList));
    for (engine::Rect& r : out) {
      r.min = vec(what);
      r.max = vec(what);
    }
    return out;
  }
  std::vector<engine::Touch> touches() {
    std::vector<engine::Touch> out(count("touches", kMaxList));
    for (engine::Touch& t : out) {
      t.id = int32("a touch's id");
      t.position = vec("a touch");
      t.delta = vec("a touch");
      const uint8_t phase = byte("a touch");
      // Checked before the cast; Ended is taken as the highest phase, so one added after it would
      // be refused here.
      if (phase > static_cast<uint8_t>(engine::Touch::Phase::Ended))
        damaged("a touch's phase " + std::to_string(phase));
      t.phase = static_cast<engine::Touch::Phase>(phase);
    }
    return out;
  }
  bool flag(const char* what) {
    const uint8_t b = byte(what);
    if (b > 1) damaged(std::string(what) + " is " + std::to_string(b) + ", not 0 or 1");
    return b == 1;
  }
  engine::ScreenInfo screen() {
    engine::ScreenInfo s;
    s.size = vec("the screen");
    s.ratio = finite32("the screen");
    s.touch = flag("the screen's touch flag");
    for (float& inset : s.safe) inset = finite32("the screen");
    return s;
  }
  double dt() {
    const uint8_t code = byte("a frame's length");
    double d = 0;
    if (code == kFixed)
      d = engine::Time::kFixedStep;
    else if (code == kMillis)
      d = static_cast<double>(count("milliseconds in a frame", 1'000'000)) / 1000;
    else if (code == kExact)
      d = finite64("a frame's length");
    else
      damaged("a frame's length coded " + std::to_string(code));
    // Both ends are allowed. This holds for the three codes alike, whatever the milliseconds count
    // let through.
    if (d < 0 || d > 1) damaged("a frame of " + std::to_string(d) + " s");
    return d;
  }
  RunEvent event(uint8_t tag) {
    RunEvent e;
    using K = RunEvent::Kind;
    // Worked out as an int so that a tag below kEventBase comes out negative: 2 gives -14 and is
    // refused. The test takes KeyDown as the first kind and KeepClear as the last.
    const int kind = tag - kEventBase;
    if (kind < int(K::KeyDown) || kind > int(K::KeepClear)) damaged("an unknown entry " + std::to_string(tag));
    e.kind = static_cast<K>(kind);
    switch (e.kind) {
      case K::KeyDown:
      case K::KeyUp:
        e.text = text("a key's name");
        break;
      case K::Click:
      case K::Release:
        e.text = text("a control's path");
        break;
      case K::Drag:
        e.text = text("a control's path");
        e.value = finite32("a slider's value");
        break;
      case K::PointerDown:
      case K::PointerMove:
      case K::PointerUp:
        e.position = vec("a pointer event");
        e.pointer = int32("a pointer's id");
        break;
      case K::Touches:
        e.touches = touches();
        break;
      case K::Focus:
      case K::Covered:
        e.on = flag("a focus change");
        break;
      case K::Screen:
        e.screen = screen();
        break;
      case K::KeepClear:
        e.rects = rects("rects to keep clear");
        break;
    }
    return e;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace run_codec

using namespace run_codec;  // NOLINT: the file's own helpers

const char* resultName(RunResult r) { return r == RunResult::Finished ? "finished" : "failed"; }

// Appends fields in the exact order decodeRun reads them; moving a line here means moving its
// partner there.
std::string encodeRun(const RunRecord& run) {
  Writer w;
  w.out.append(kMark, sizeof kMark);
  w.byte(kRunFileVersion);
  const RunStart& s = run.start;
  // Expected to be 1 or more: decodeRun accepts 1 to 1,000,000.
  w.varint(static_cast<uint64_t>(s.level));
  w.text(s.scene);
  w.varint(s.store.size());
  for (const auto& [k, v] : s.store) {
    w.text(k);
    w.signedVarint(v);
  }
  w.screen(s.screen);
  w.rects(s.keepClear);
  w.f64(s.now);
  w.f64(s.unscaledNow);
  w.f64(s.scale);
  w.f64(s.fixedAccumulator);
  w.varint(s.frame);
  // Three flags in one byte: a focused window with the mouse held and nothing covering it gives 1
  // + 4 = 5.
  w.byte(static_cast<uint8_t>((s.windowFocus ? 1 : 0) | (s.covered ? 2 : 0) | (s.input.mouseHeld ? 4 : 0)));
  w.vec(s.input.mouse);
  w.varint(s.input.held.size());
  for (const std::string& k : s.input.held) w.text(k);
  w.touches(s.input.touches);
  w.varint(s.input.others.size());
  for (const auto& [id, at] : s.input.others) {
    w.signedVarint(id);
    w.vec(at);
  }
  // Frames: each frame's events, then a step that runs it; alike frames in a row share one step.
  for (size_t i = 0; i < run.frames.size();) {
    const RunFrame& f = run.frames[i];
    for (const RunEvent& e : f.events) w.event(e);
    // Counts the frames this step runs. Frames join it while they have no events and exactly the
    // same length, so a frame with events begins a new step. With 100 equal frames and events in
    // frames 0 and 40, the file holds events, a step of 40, events, a step of 60.
    size_t n = 1;
    while (i + n < run.frames.size() && run.frames[i + n].events.empty() && run.frames[i + n].dt == f.dt) ++n;
    w.byte(kStep);
    w.varint(n);
    w.dt(f.dt);
    i += n;
  }
  w.byte(kEnd);
  // Repeats what the steps add up to, for the reader to check against.
  w.varint(run.frames.size());
  w.byte(static_cast<uint8_t>(run.end.result));
  w.byte(static_cast<uint8_t>(run.end.stars));
  w.f64(run.end.gameSeconds);
  w.fixed(run.end.digest, 8);
  // The checksum is worked out before its own four bytes are appended, so it covers what comes
  // before them, mark and version included.
  w.fixed(crc32(w.out), 4);
  return w.out;
}

// The mark and version are tested first, so a file of another kind or version is named as such and
// not called damaged. The checksum comes last, so the reads before it must cope with damaged bytes
// on their own, and can say where the trouble lies.
RunRecord decodeRun(std::string_view bytes) {
  if (bytes.empty()) throw RunFileError("empty: it holds no bytes");
  if (bytes.size() < sizeof kMark || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0)
    throw RunFileError("not a recorded run: it does not start with the mark QRUN");
  Reader r(bytes);
  // Read through the Reader though already compared, so that its positions count from the start of
  // the file, as the messages and the checksum need.
  for (size_t i = 0; i < sizeof kMark; ++i) r.byte("the mark");
  const uint8_t version = r.byte("the version");
  if (version != kRunFileVersion)
    throw RunFileError("of version " + std::to_string(version) + ": this build plays version " +
                       std::to_string(kRunFileVersion));
  RunRecord run;
  RunStart& s = run.start;
  const uint64_t level = r.count("the level", 1'000'000);
  if (level < 1) r.damaged("level 0");
  s.level = static_cast<int32_t>(level);
  s.scene = r.text("the scene's name");
  for (uint64_t n = r.count("progress keys", kMaxList); n > 0; --n) {
    // Read in a statement of its own: the order in which a call's arguments are evaluated is not
    // fixed, and the key comes before the value in the file.
    std::string key = r.text("a progress key");
    s.store.emplace_back(std::move(key), r.int32("a progress value"));
  }
  s.screen = r.screen();
  s.keepClear = r.rects("rects to keep clear");
  s.now = r.finite64("the clock");
  s.unscaledNow = r.finite64("the clock");
  s.scale = r.finite64("the time scale");
  s.fixedAccumulator = r.finite64("the clock");
  s.frame = r.varint("the frame number");
  const uint8_t flags = r.byte("the focus");
  if (flags > 7) r.damaged("focus flags " + std::to_string(flags));
  s.windowFocus = flags & 1;
  s.covered = flags & 2;
  s.input.mouseHeld = flags & 4;
  s.input.mouse = r.vec("the pointer");
  for (uint64_t n = r.count("held keys", kMaxList); n > 0; --n) s.input.held.insert(r.text("a held key"));
  s.input.touches = r.touches();
  for (uint64_t n = r.count("fingers", kMaxList); n > 0; --n) {
    // Read before the position, as it was written. An id that comes twice keeps its last position.
    const int32_t id = r.int32("a finger's id");
    s.input.others[id] = r.vec("a finger");
  }
  // Events wait here until a step arrives, and go to the first frame of that step.
  std::vector<RunEvent> pending;
  uint64_t events = 0;
  for (;;) {
    const uint8_t tag = r.byte("the frames");
    if (tag == kEnd) break;
    if (tag == kStep) {
      const uint64_t n = r.count("frames in a step", kMaxFrames);
      if (n == 0) r.damaged("a step of no frames");
      const double dt = r.dt();
      // Checked before the list grows. Both numbers are at most kMaxFrames, so the sum cannot
      // overflow.
      if (run.frames.size() + n > kMaxFrames) r.damaged("more than " + std::to_string(kMaxFrames) + " frames");
      run.frames.push_back({dt, std::move(pending)});
      // A moved-from vector has no promised content, so it is emptied before it collects again.
      pending.clear();
      // Adds the rest of the step as frames of the same length without events: a step of 40 gives
      // the one just pushed and 39 more; a step of 1 adds none.
      run.frames.resize(run.frames.size() + n - 1, RunFrame{dt, {}});
      continue;
    }
    // Two bounds: pending limits the events before one frame, the running total those of the whole
    // file.
    if (pending.size() >= kMaxEventsPerFrame || ++events > kMaxEvents) r.damaged("too many events");
    pending.push_back(r.event(tag));
  }
  // Events at the end have no frame to be fed before, so the file is refused and they are not
  // dropped in silence.
  if (!pending.empty()) r.damaged("events after the last frame");
  if (r.count("frames", kMaxFrames) != run.frames.size()) r.damaged("the frame count does not match the frames");
  const uint8_t result = r.byte("the result");
  if (result != uint8_t(RunResult::Finished) && result != uint8_t(RunResult::Failed))
    r.damaged("a result coded " + std::to_string(result));
  run.end.result = static_cast<RunResult>(result);
  run.end.stars = r.byte("the stars");
  if (run.end.stars > 3) r.damaged(std::to_string(run.end.stars) + " stars");
  run.end.gameSeconds = r.finite64("the time driven");
  run.end.digest = r.fixed(8, "the digest");
  // Taken before the checksum is read, so that the sum is compared over the same bytes encodeRun
  // had when it made it.
  const size_t body = r.at();
  const auto sum = static_cast<uint32_t>(r.fixed(4, "the checksum"));
  if (r.left() > 0) r.damaged(std::to_string(r.left()) + " bytes after the end");
  if (sum != crc32(bytes.substr(0, body))) throw RunFileError("damaged: its checksum does not match its bytes");
  return run;
}

}  // namespace app
