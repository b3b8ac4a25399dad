// The 3D view drawn at a fraction of the window's pixels into a target of its own, then stretched
// over the window (the UI is drawn after it, at full resolution). At 0.7 the view has half the pixels:
// it pays where filling them is what a frame waits for (a GPU behind a dense phone screen). On the
// software renderer at 1280x720 the view's pixels are a few milliseconds of a frame and the stretch
// costs about as much, so the adapting scale finds no gain there and stays at 1.
#pragma once

#include <GLES3/gl3.h>

#include "platform/render/framebuffer.h"

namespace render {

class ScaledView {
 public:
  ScaledView() = default;
  ~ScaledView();
  ScaledView(const ScaledView&) = delete;
  ScaledView& operator=(const ScaledView&) = delete;

  /// The view's size in pixels for a window of `width` x `height` at `scale` (never below 1).
  static void viewSize(int width, int height, float scale, int& w, int& h);
  /// Binds the target for a view of `w` x `h` pixels, made (again) only when that size changes;
  /// false when the driver refuses it (the caller then draws straight into the window).
  bool begin(int w, int h);
  /// Stretches the view over the window's framebuffer `window` (bound afterwards) of `width` x `height`.
  void finish(int width, int height, GLuint window = 0);
  /// Forgets the GL objects without deleting them (the context that owned them is gone).
  void abandon();

 private:
  bool make(int w, int h, GLenum format);

  Framebuffer target_;
  GLuint program_ = 0, vao_ = 0;
  bool bgra_ = false;    // the driver takes BGRA targets (a software renderer stretches those fastest)
  bool probed_ = false;  // the driver's extensions were looked at
  bool failed_ = false;  // the driver refused a target: the view stays direct
};

}  // namespace render
