/*
 * Strips the optional suffixes from the right, touch and then ratio, until plain WxH remains; a
 * part that does not parse rejects the whole text.
 */
#include "app/screen_option.h"

#include <cmath>
#include <cstdlib>

namespace app {

namespace {
bool positive(const std::string& t, float& out) {
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // A nonzero *end means trailing text, as in "2a"; NaN would pass both range comparisons, so
  // isfinite has to catch it.
  if (!end || *end || !std::isfinite(v) || v <= 0 || v > 100000) return false;
  out = static_cast<float>(v);
  return true;
}
}  // namespace

std::optional<engine::ScreenInfo> parseScreen(const std::string& text) {
  engine::ScreenInfo s;
  std::string t = text;
  if (const size_t comma = t.find(','); comma != std::string::npos) {
    if (t.substr(comma + 1) != "touch") return std::nullopt;
    s.touch = true;
    t.resize(comma);
  }
  if (const size_t at = t.find('@'); at != std::string::npos) {
    if (!positive(t.substr(at + 1), s.ratio)) return std::nullopt;
    t.resize(at);
  }
  // "390x844@3,touch" is down to "390x844" here; a second x fails as trailing text of the height.
  const size_t x = t.find('x');
  if (x == std::string::npos || !positive(t.substr(0, x), s.size.x) || !positive(t.substr(x + 1), s.size.y))
    return std::nullopt;
  if (s.size.x < 160 || s.size.y < 160) return std::nullopt;  // no game fits on less
  return s;
}

}  // namespace app
