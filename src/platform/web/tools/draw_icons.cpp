// Draws the page's home-screen icons: a locomotive's front on its rails under a night sky, as PNGs.
//   draw_icons OUT_DIR  →  icon-192.png, icon-512.png, icon-maskable-512.png
// Runs on the build machine (not in the browser); shapes are signed distances, 4×4 samples a pixel.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// stb filters the rows, zlib packs them (a third smaller than stb's own packer).
static unsigned char* packRows(unsigned char* data, int length, int* outLength, int) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}
#define STBIW_ZLIB_COMPRESS packRows
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Rgb {
  float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Distance to a rounded box centred at (cx, cy) with half sizes (hx, hy) and corner radius r; < 0 inside.
float box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

const Rgb kNight{0.05f, 0.06f, 0.09f}, kSky{0.12f, 0.16f, 0.28f}, kBody{0.93f, 0.62f, 0.15f}, kDark{0.16f, 0.17f, 0.2f},
    kGlass{0.55f, 0.78f, 0.95f}, kLight{1.0f, 0.97f, 0.85f}, kRail{0.62f, 0.64f, 0.68f};

// The picture in unit coordinates (0..1, y down), for a point; `zoom` < 1 keeps it inside a maskable safe circle.
Rgb shade(float x, float y, float zoom, bool rounded) {
  if (rounded && box(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.18f) > 0) return {-1, 0, 0};  // outside: transparent
  // Flat colours: the icons travel with the page, and flat PNGs pack small.
  Rgb c = y < 0.72f ? kSky : kNight;
  // Into the picture's own frame.
  x = 0.5f + (x - 0.5f) / zoom;
  y = 0.5f + (y - 0.5f) / zoom;
  // Rails running towards the viewer, with sleepers.
  for (float side : {-1.0f, 1.0f}) {
    const float t = std::max(0.0f, (y - 0.72f) / 0.28f);
    const float rx = 0.5f + side * (0.16f + 0.2f * t);
    if (y > 0.72f && std::fabs(x - rx) < 0.012f + 0.012f * t) c = kRail;
  }
  for (float sy : {0.78f, 0.86f, 0.95f})
    if (box(x, y, 0.5f, sy, 0.2f + (sy - 0.72f) * 0.75f, 0.012f, 0.004f) < 0) c = mix(kDark, kRail, 0.3f);
  // The locomotive's front: body, roof, windscreen, lamps, buffer beam.
  if (box(x, y, 0.5f, 0.5f, 0.22f, 0.25f, 0.07f) < 0) c = kBody;
  if (box(x, y, 0.5f, 0.27f, 0.18f, 0.03f, 0.03f) < 0) c = mix(kBody, kDark, 0.35f);
  if (box(x, y, 0.5f, 0.41f, 0.16f, 0.08f, 0.025f) < 0) c = kGlass;
  if (box(x, y, 0.5f, 0.41f, 0.006f, 0.08f, 0.0f) < 0) c = kDark;
  for (float lx : {0.36f, 0.64f})
    if (circle(x, y, lx, 0.6f, 0.035f) < 0) c = kLight;
  if (circle(x, y, 0.5f, 0.31f, 0.025f) < 0) c = kLight;
  if (box(x, y, 0.5f, 0.73f, 0.25f, 0.025f, 0.01f) < 0) c = kDark;
  return c;
}

bool draw(const std::string& path, int size, float zoom, bool rounded) {
  constexpr int kSamples = 4;
  std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sj = 0; sj < kSamples; ++sj)
        for (int si = 0; si < kSamples; ++si) {
          const float x = (i + (si + 0.5f) / kSamples) / size, y = (j + (sj + 0.5f) / kSamples) / size;
          const Rgb c = shade(x, y, zoom, rounded);
          if (c.r < 0) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          a += 1;
        }
      unsigned char* p = &px[(static_cast<size_t>(j) * size + i) * 4];
      const float n = kSamples * kSamples;
      const float k = a > 0 ? 1.0f / a : 0.0f;
      p[0] = static_cast<unsigned char>(std::lround(255 * std::clamp(r * k, 0.0f, 1.0f)));
      p[1] = static_cast<unsigned char>(std::lround(255 * std::clamp(g * k, 0.0f, 1.0f)));
      p[2] = static_cast<unsigned char>(std::lround(255 * std::clamp(b * k, 0.0f, 1.0f)));
      p[3] = static_cast<unsigned char>(std::lround(255 * a / n));
    }
  if (!stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4)) {
    std::fprintf(stderr, "draw_icons: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_icons OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  // A maskable icon is cut to any shape by the phone: full bleed, the train inside the central 80 %.
  const bool ok = draw(out + "/icon-192.png", 192, 1.0f, true) && draw(out + "/icon-512.png", 512, 1.0f, true) &&
                  draw(out + "/icon-maskable-512.png", 512, 0.78f, false);
  return ok ? 0 : 1;
}
