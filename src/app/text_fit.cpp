/*
 * Measures text by adding up glyph advances from the font file, without drawing anything. textFits
 * asks textBlock for the block's size, and textBlock asks lineWidth for each line; they and emOf
 * share one font, loaded on first use. An unreadable font travels up as a negative width, which
 * textFits turns into "fits".
 */
#include "app/text_fit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace app {

namespace {

// `info` points into the bytes of `file`, so the two must stay together and `file` must not change
// once `info` is set up. Moving a Font keeps the buffer and the pointer valid; copying one would
// leave the copy pointing into the original.
struct Font {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  bool ok = false;
};

const Font& font() {
  // Loaded once, and a failure is kept as well: with `ok` false, later calls do not try the file
  // again.
  static const Font f = [] {
    Font out;
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(QUORVEL_FONT, "rb"), std::fclose);
    if (!in) return out;
    unsigned char piece[65536];
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, in.get())) > 0;)
      out.file.insert(out.file.end(), piece, piece + got);
    out.ok = !out.file.empty() &&
             stbtt_InitFont(&out.info, out.file.data(), stbtt_GetFontOffsetForIndex(out.file.data(), 0));
    return out;
  }();
  return f;
}

// The next code point of UTF-8 text; a broken sequence reads as one replacement character.
unsigned nextCodePoint(std::string_view s, size_t& i) {
  // The caller must ensure i < s.size(). At least this one byte is always consumed, so a loop over
  // broken text still ends.
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. For C3 A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
  unsigned cp = c & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so the next call reads it as a character
    // of its own.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

float lineWidth(std::string_view line, float size) {
  const Font& f = font();
  if (!f.ok) return -1;
  // The renderer scales one baked size linearly, each glyph its advance without kerning.
  const float k = stbtt_ScaleForPixelHeight(&f.info, size);
  float w = 0;
  for (size_t i = 0; i < line.size();) {
    const unsigned cp = nextCodePoint(line, i);
    // Lines are split at '\n' alone, so text with CRLF endings still carries the '\r', which must
    // add no width.
    if (cp == '\r') continue;
    int advance = 0, bearing = 0;
    // Outside Latin-1 and Cyrillic the renderer draws its fallback glyph.
    const bool baked = cp <= 0xFF || cp == 0x401 || (cp >= 0x410 && cp <= 0x44F) || cp == 0x451;
    stbtt_GetCodepointHMetrics(&f.info, baked ? static_cast<int>(cp) : '?', &advance, &bearing);
    w += static_cast<float>(advance) * k;
  }
  return w;
}

float emOf(float size) {
  const Font& f = font();
  if (!f.ok) return -1;
  // Dividing the two scales cancels the font's units and leaves size × units per em / full height.
  // With 1000 units per em and a full height of 1250, size 20 gives an em of 16.
  return stbtt_ScaleForPixelHeight(&f.info, size) / stbtt_ScaleForMappingEmToPixels(&f.info, 1);
}

TextBlock textBlock(const std::string& text, float size) {
  TextBlock b;
  int lines = 0;
  size_t start = 0;
  // A final '\n' opens no further line, but an empty line in between counts: "a\n" is one line
  // high, "a\n\nb" three. Empty text takes no room.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const float lw = lineWidth(std::string_view(text).substr(start, end - start), size);
    if (lw < 0) return {-1, 0};
    b.w = std::max(b.w, lw);
    ++lines;
    start = end + 1;
  }
  b.h = static_cast<float>(lines) * size * 1.15f;
  return b;
}

bool textFits(const std::string& text, float size, float w, float h) {
  const TextBlock b = textBlock(text, size);
  // Half a pixel of slack absorbs rounding: two lines at size 20 are 46 high and still fit a rect
  // 45.8 high.
  return b.w < 0 || (b.w <= w + 0.5f && b.h <= h + 0.5f);
}

}  // namespace app
