// Text measured in the UI's font as the renderer lays it out: widths grow with the size and the
// letters, and a text fits a rect only when every line is narrow enough and the lines low enough.
#include "app/text_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFit, WidthsFollowTheFontAndTheSize) {
  const float play = app::lineWidth("Play", 40);
  ASSERT_GT(play, 0) << "the UI's font could not be read";
  EXPECT_NEAR(app::lineWidth("Play", 20), play / 2, 0.01f);
  EXPECT_GT(app::lineWidth("WWWW", 40), app::lineWidth("iiii", 40)) << "a proportional font";
  EXPECT_FLOAT_EQ(app::lineWidth("", 40), 0);
  // One glyph per code point, not per byte: "é" is two bytes and one letter as wide as "e" or so.
  EXPECT_LT(app::lineWidth("\xC3\xA9", 40), app::lineWidth("ee", 40));
}

TEST(TextFit, TheEmIsTheFontsShareOfItsFullHeight) {
  // The font's full height (ascent to descent) is more than its em: the em is what a page's CSS sizes.
  const float em = app::emOf(14);
  ASSERT_GT(em, 0) << "the UI's font could not be read";
  EXPECT_LT(em, 14);
  EXPECT_GT(em, 14 * 0.75f);
  EXPECT_NEAR(app::emOf(28), em * 2, 0.01f);
}

TEST(TextFit, ATextFitsWhenEveryLineAndTheLinesTogetherDo) {
  const float w = app::lineWidth("More games", 28);
  struct Case {
    const char* text;
    float size, width, height;
    bool fits;
  };
  const Case cases[] = {
      {"More games", 28, w + 1, 40, true},
      {"More games", 28, w - 2, 40, false},              // a letter's width short
      {"More games", 28, w + 1, 28 * 1.15f - 2, false},  // not a line high
      {"Press ENGINE,\nthen push", 28, w * 2, 28 * 1.15f * 2 + 1, true},
      {"Press ENGINE,\nthen push", 28, w * 2, 28 * 1.15f * 1.5f, false},  // two lines in one and a half
      {"Press ENGINE,\nthen push the THROTTLE up", 28, app::lineWidth("Press ENGINE,", 28) + 1, 200, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::textFits(c.text, c.size, c.width, c.height), c.fits)
        << c.text << " in " << c.width << "x" << c.height;
}

}  // namespace
