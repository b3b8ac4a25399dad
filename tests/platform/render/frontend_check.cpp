// Checks on what the front-end produced: screenshots (PNG) and recorded sound (WAV).
//   frontend_check notblank A.png [B.png ...]   every picture has real content
//   frontend_check differ A.png B.png           the two pictures differ clearly
//   frontend_check alike A.png B.png            the two pictures differ only a little (resampling)
//   frontend_check brighter A.png B.png         A is brighter on average than B
//   frontend_check stats A.png                  prints mean brightness and spread
// Exit 0 when the check holds, 1 when it does not, 2 on a file that cannot be read.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  double mean = 0, spread = 0;
  size_t colours = 0;
};

bool load(const char* path, Picture& p) {
  int n = 0;
  unsigned char* data = stbi_load(path, &p.w, &p.h, &n, 3);
  if (!data) {
    std::fprintf(stderr, "%s: cannot read the picture\n", path);
    return false;
  }
  p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
  stbi_image_free(data);
  double sum = 0, sq = 0;
  std::set<unsigned> colours;
  const size_t px = static_cast<size_t>(p.w) * p.h;
  for (size_t i = 0; i < px; ++i) {
    const unsigned char* c = &p.rgb[i * 3];
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    sum += y;
    sq += y * y;
    if (colours.size() < 100000) colours.insert((c[0] << 16) | (c[1] << 8) | c[2]);
  }
  p.mean = sum / px;
  p.spread = std::sqrt(std::max(0.0, sq / px - p.mean * p.mean));
  p.colours = colours.size();
  return true;
}

double difference(const Picture& a, const Picture& b) {
  if (a.w != b.w || a.h != b.h) return 255;
  double d = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) d += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
  return d / a.rgb.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: frontend_check notblank|differ|alike|brighter|stats FILES...\n");
    return 2;
  }
  const std::string what = argv[1];
  std::vector<Picture> pics(argc - 2);
  for (int i = 2; i < argc; ++i)
    if (!load(argv[i], pics[i - 2])) return 2;
  for (int i = 2; i < argc; ++i)
    std::printf("%s: %dx%d mean %.1f spread %.1f colours %zu\n", argv[i], pics[i - 2].w, pics[i - 2].h,
                pics[i - 2].mean, pics[i - 2].spread, pics[i - 2].colours);
  if (what == "stats") return 0;
  if (what == "notblank") {
    int bad = 0;
    for (int i = 2; i < argc; ++i) {
      const Picture& p = pics[i - 2];
      // A blank or single-colour frame has almost no spread and a handful of colours.
      if (p.spread < 8 || p.colours < 200) {
        std::printf("%s looks blank\n", argv[i]);
        ++bad;
      }
    }
    return bad ? 1 : 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "%s needs two pictures\n", what.c_str());
    return 2;
  }
  if (what == "differ") {
    const double d = difference(pics[0], pics[1]);
    std::printf("mean difference %.1f per channel\n", d);
    return d > 6 ? 0 : 1;
  }
  if (what == "alike") {
    const double d = difference(pics[0], pics[1]);
    std::printf("mean difference %.1f per channel\n", d);
    return d < 4 ? 0 : 1;
  }
  if (what == "brighter") return pics[0].mean > pics[1].mean + 10 ? 0 : 1;
  std::fprintf(stderr, "unknown check '%s'\n", what.c_str());
  return 2;
}
