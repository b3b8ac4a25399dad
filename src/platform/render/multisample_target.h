// A multisampled colour and depth target the whole frame is drawn into, then resolved into the
// window. The page asks for it instead of a multisampled canvas: the canvas's own samples are made
// with the context, before the first frame, and cost that frame tens of ms on a software renderer;
// this target is made only once a 3D view is shown, after the splash.
#pragma once

#include <GLES3/gl3.h>

#include "platform/render/framebuffer.h"

namespace render {

class MultisampleTarget {
 public:
  /// Binds the target for a frame of `w` x `h` pixels with up to `samples` samples, made (again)
  /// only when the size changes; false when the driver refuses it (the frame then goes straight
  /// into the window).
  bool begin(int w, int h, int samples);
  /// The target's framebuffer (0 when there is none): what "the window" is while the frame is drawn.
  GLuint framebuffer() const { return target_.fbo(); }
  /// Resolves the frame into the window's framebuffer, which is bound afterwards.
  void finish();
  /// Forgets the GL objects without deleting them (the context that owned them is gone).
  void abandon();

 private:
  bool make(int w, int h, int samples);

  Framebuffer target_;
  bool failed_ = false;   // the driver refused a target: frames stay direct
  bool checked_ = false;  // the resolve into the window was seen to work
};

}  // namespace render
