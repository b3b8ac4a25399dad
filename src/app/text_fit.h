// How much room a label's text takes at its size, in the UI's own font (the one the renderer bakes), so
// a headless run tells the same as the window whether a text fits its rect.
#pragma once

#include <string>
#include <string_view>

namespace app {

/// The width in pixels of one line of UTF-8 text at `size` pixels; negative when the font cannot be read.
float lineWidth(std::string_view line, float size);

/// The room the lines of `text` take at `size` as the renderer lays them out: the widest line's width and
/// 1.15 × size a line in height. The width is negative when the font cannot be read.
struct TextBlock {
  float w = 0, h = 0;
};
TextBlock textBlock(const std::string& text, float size);

/// The em of the font drawn at `size` pixels (its full height, as the renderer sizes it): the size a
/// page's CSS would give it. Negative when the font cannot be read.
float emOf(float size);

/// Whether `text` (lines split at '\n') fits a rect of `w` × `h` pixels at `size`, laid out as the
/// renderer lays it: each line as wide as its glyphs' advances, 1.15 × size high. True when the font
/// cannot be read (nothing can be told).
bool textFits(const std::string& text, float size, float w, float h);

}  // namespace app
