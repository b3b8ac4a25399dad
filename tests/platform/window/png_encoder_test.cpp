// Screenshots are written row by row; what they hold is read back with another decoder.
#include "platform/window/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

// Pictures of a few kinds, so that every filter wins some row: flat, ramps across and down, noise.
std::vector<unsigned char> picture(int w, int h, int kind) {
  // Three bytes per pixel with no padding between rows. The cast comes first so that the product
  // is computed in size_t rather than int.
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  unsigned seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        unsigned char& v = px[(static_cast<size_t>(y) * w + x) * 3 + c];
        // The seed advances for every byte whatever the kind, and unsigned arithmetic wraps, so
        // the noise is the same on each run.
        seed = seed * 1103515245u + 12345u;
        v = static_cast<unsigned char>(kind == 0   ? 200
                                       : kind == 1 ? x * 3 + c
                                       : kind == 2 ? y * 5 + c * 40
                                       : kind == 3 ? (x + y) * 2
                                                   : seed >> 16);
      }
  return px;
}

TEST(PngEncoder, DecodesToTheRowsItWasGiven) {
  struct Case {
    int w, h, kind;
  } cases[] = {{1, 1, 0}, {7, 5, 1}, {5, 9, 2}, {64, 33, 3}, {300, 4, 4}, {1280, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " kind " + std::to_string(c.kind));
    const std::vector<unsigned char> px = picture(c.w, c.h, c.kind);
    window::PngEncoder png(c.w, c.h);
    // Rows go in from the top, each found by its byte offset: in the 7x5 picture row 2 starts at 2
    // * 7 * 3 = 42.
    for (int y = 0; y < c.h; ++y) png.addRow(&px[static_cast<size_t>(y) * c.w * 3]);
    const std::string file = png.finish();
    ASSERT_FALSE(file.empty());
    int w = 0, h = 0, n = 0;
    // The final 3 asks for three channels back whatever the file stores, while n receives the
    // file's own count, so checking n also shows that no alpha channel was written.
    unsigned char* back = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                                static_cast<int>(file.size()), &w, &h, &n, 3);
    ASSERT_NE(back, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::vector<unsigned char>(back, back + px.size()), px);
    stbi_image_free(back);
  }
}

TEST(PngEncoder, NoFileWithoutEveryRowOrForAnEmptyPicture) {
  // 30 bytes make one full row of the 10-pixel-wide picture below, which declares three rows but
  // is given two.
  const std::vector<unsigned char> row(30, 1);
  window::PngEncoder short_(10, 3);
  short_.addRow(row.data());
  short_.addRow(row.data());
  EXPECT_TRUE(short_.finish().empty());
  window::PngEncoder empty(0, 5);
  empty.addRow(row.data());
  EXPECT_TRUE(empty.finish().empty());
}

}  // namespace
