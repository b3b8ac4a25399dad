// The adapting render scale: steps down under frames over budget, keeps a step only when it made
// the frames shorter, steps up with room to spare (or after a long clean run on a synced display),
// and backs off from a scale it had to leave again soon.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/render_scale.h"

namespace {

struct Frames {
  double ms;
  int frames;
};

struct Case {
  const char* what;
  std::vector<Frames> runs;
  float scale;
};

TEST(RenderScale, FollowsFrameTimesWithHysteresis) {
  const Case cases[] = {
      {"frames within budget keep full resolution", {{12, 600}}, 1.0f},
      {"a run over budget steps down", {{25, 15}}, 0.85f},
      {"a step down that makes no difference is taken back", {{25, 300}}, 1.0f},
      {"a step down that pays is kept", {{25, 15}, {15, 100}}, 0.85f},
      {"a gain as small as the frames' own noise is not worth a softer view", {{25, 15}, {23, 300}}, 1.0f},
      {"still over budget after a paying step, the next one down", {{25, 15}, {20, 60}, {16, 60}}, 0.7f},
      {"room to spare steps up after a clean run", {{25, 15}, {10, 120}}, 1.0f},
      {"not before the run is long enough", {{25, 15}, {10, 100}}, 0.85f},
      {"a step up taken back soon doubles the wait", {{25, 15}, {10, 120}, {25, 15}, {10, 200}}, 0.85f},
      {"and steps up after the doubled wait", {{25, 15}, {10, 120}, {25, 15}, {10, 240}}, 1.0f},
      {"hitches (a load, a dragged window) are not the view's cost", {{12, 100}, {500, 10}, {12, 10}}, 1.0f},
      {"a synced display at the budget tries a step up after a long clean run", {{25, 15}, {16.6, 480}}, 1.0f},
      {"but not sooner", {{25, 15}, {16.6, 400}}, 0.85f},
      {"a few slow frames among fast ones change nothing", {{12, 30}, {25, 2}, {12, 200}, {25, 2}, {12, 50}}, 1.0f},
  };
  for (const Case& c : cases) {
    render::RenderScale s;
    s.adapt();
    for (const Frames& r : c.runs)
      for (int i = 0; i < r.frames; ++i) s.frame(r.ms / 1000);
    EXPECT_FLOAT_EQ(s.scale(), c.scale) << c.what;
  }
}

TEST(RenderScale, AFixedScaleIgnoresTheFrames) {
  render::RenderScale s;
  s.fix(0.7f);
  for (int i = 0; i < 600; ++i) s.frame(0.040);
  EXPECT_FLOAT_EQ(s.scale(), 0.7f);
  EXPECT_FALSE(s.adaptive());
}

}  // namespace
