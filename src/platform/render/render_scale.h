// How much of the window's resolution the 3D view is drawn at. Adapting, it follows the lengths of
// the frames shown: a run of frames over budget steps the scale down; a long run within it steps the
// scale up again, waiting twice as long before the next try whenever a step up had to be taken back
// soon, so a view on the edge does not flicker between two scales. A step down that did not make the
// frames clearly shorter (where pixels are not what the time goes on) is taken back for good.
#pragma once

#include <array>
#include <cstddef>

namespace render {

class RenderScale {
 public:
  static constexpr std::array<float, 4> kSteps{1.0f, 0.85f, 0.7f, 0.6f};

  struct Tuning {
    double budget = 1.0 / 60;  // seconds a frame may take
    double miss = 1.1;         // a frame longer than budget x this missed it
    double margin = 0.8;       // frames within budget x this on average leave room for more pixels
    double stall = 0.25;       // longer frames are hitches (a load, a dragged window), not the view's cost
    int window = 60;           // frames the misses are counted over
    int misses = 3;            // misses within the window that step down
    int settle = 15;           // frames after a change before the next step down
    int upWait = 120;          // clean frames, with room to spare, before a step up
    int upWaitMax = 1920;      // the longest that wait grows to
    int probe = 4;             // without room to see (a synced display), clean frames x upWait before a step up
    double pays = 0.9;         // a step down must bring the mean frame within this share of the one before
  };

  RenderScale() = default;
  explicit RenderScale(const Tuning& t) : t_(t), upWait_(t.upWait) {}

  /// Holds `scale` whatever the frames do (a forced scale, or pictures that must repeat).
  void fix(float scale);
  /// Follows the frames from the current scale on.
  void adapt();
  bool adaptive() const { return adaptive_; }
  float scale() const { return adaptive_ ? kSteps[step_] : fixed_; }
  /// The length in seconds of a frame that showed the 3D view.
  void frame(double seconds);

 private:
  void change(size_t step);

  Tuning t_;
  bool adaptive_ = false;
  float fixed_ = 1;
  size_t step_ = 0;
  std::array<bool, 256> missed_{};  // ring of the last frames' misses
  std::array<float, 256> length_{};
  size_t head_ = 0;
  int count_ = 0;      // frames since the last change
  int clean_ = 0;      // frames since the last miss (or change)
  int upWait_ = 120;   // the current wait before a step up
  int sinceUp_ = -1;   // frames since a step up, -1 when the last change was down
  double before_ = 0;  // the mean frame before the last step down, until it is known whether it paid
  size_t lowest_ = kSteps.size() - 1;
};

}  // namespace render
