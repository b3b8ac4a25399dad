/*
 * Takes the option text apart from the right: what follows the first comma is read as options,
 * then what follows '@' as the ratio, and the rest is split at 'x' into width and height. Each
 * stage cuts its part off before the next looks at the text. The first piece that does not parse
 * ends the call with nullopt, so a caller gets a complete screen or none.
 */
#include "app/screen_option.h"

#include <cmath>
#include <cstdlib>

namespace app {

namespace {
// `out` is written only on success. strtod has to use up the whole text, so "2" passes and "2dp"
// fails because `end` stops at the 'd'; isfinite turns away "inf" and "nan", which strtod accepts.
bool number(const std::string& t, float& out, bool zeroAllowed) {
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (!end || *end || !std::isfinite(v) || v < 0 || (v == 0 && !zeroAllowed) || v > 100000) return false;
  out = static_cast<float>(v);
  return true;
}
bool positive(const std::string& t, float& out) { return number(t, out, false); }

// "L:T:R:B", each a logical-pixel inset of zero or more.
bool insets(const std::string& t, float (&out)[4]) {
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t colon = t.find(':', start);
    // One test catches both too few and too many parts: "1:2:3" fails at i = 2, where no colon is
    // left, and "1:2:3:4:5" at i = 3, where one still is.
    if ((i < 3) == (colon == std::string::npos)) return false;
    const std::string part = t.substr(start, i < 3 ? colon - start : std::string::npos);
    if (!number(part, out[i], true)) return false;
    // After the last part `colon` is npos and this wraps to 0, which is harmless because the loop
    // ends there.
    start = colon + 1;
  }
  return true;
}
}  // namespace

std::optional<engine::ScreenInfo> parseScreen(const std::string& text) {
  engine::ScreenInfo s;
  std::string t = text;
  if (const size_t comma = t.find(','); comma != std::string::npos) {
    // Options after the size, each once: touch, safe=L:T:R:B.
    bool touch = false, safe = false;
    size_t start = comma + 1;
    while (true) {
      const size_t next = t.find(',', start);
      const std::string opt = t.substr(start, next == std::string::npos ? std::string::npos : next - start);
      if (opt == "touch" && !touch) {
        touch = true;
      } else if (opt.rfind("safe=", 0) == 0 && !safe) {
        if (!insets(opt.substr(5), s.safe)) return std::nullopt;
        safe = true;
      } else {
        // Unknown, repeated and empty options all end here, so "800x600," is refused for the empty
        // text after its comma.
        return std::nullopt;
      }
      if (next == std::string::npos) break;
      start = next + 1;
    }
    s.touch = touch;
    t.resize(comma);
  }
  if (const size_t at = t.find('@'); at != std::string::npos) {
    if (!positive(t.substr(at + 1), s.ratio)) return std::nullopt;
    t.resize(at);
  }
  const size_t x = t.find('x');
  if (x == std::string::npos || !positive(t.substr(0, x), s.size.x) || !positive(t.substr(x + 1), s.size.y))
    return std::nullopt;
  // Checked before the insets are taken off: 390x700 with safe=0:300:0:300 passes here, but only
  // 100 of its height remains, so the next check refuses it.
  if (s.size.x < 160 || s.size.y < 160) return std::nullopt;  // no game fits on less
  // What the insets leave must still hold a game.
  if (s.size.x - s.safe[0] - s.safe[2] < 160 || s.size.y - s.safe[1] - s.safe[3] < 160) return std::nullopt;
  return s;
}

}  // namespace app
