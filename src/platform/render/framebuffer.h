// A framebuffer of one colour attachment and a depth renderbuffer at one size: what the scaled 3D view
// and the multisampled frame draw into. Its owners choose the colour; this makes and checks the rest.
#pragma once

#include <GLES3/gl3.h>

namespace render {

/// Empties the driver's error queue, so that the next glGetError speaks of what follows only.
void drainGlErrors();

class Framebuffer {
 public:
  enum class Colour { Texture, Renderbuffer };

  Framebuffer() = default;
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  /// Makes the framebuffer of `w` x `h` over `colour` (a texture or renderbuffer the caller just made,
  /// owned from here on) and a depth of `samples` samples (0: one). False, with nothing kept, when the
  /// driver refused any of it since the caller drained the errors.
  bool make(int w, int h, int samples, Colour kind, GLuint colour);
  /// Made, and at that size.
  bool fits(int w, int h) const { return fbo_ && w == w_ && h == h_; }
  GLuint fbo() const { return fbo_; }
  GLuint colour() const { return colour_; }
  int width() const { return w_; }
  int height() const { return h_; }
  void release();
  /// Forgets the GL objects without deleting them (the context that owned them is gone).
  void abandon();

 private:
  GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
  Colour kind_ = Colour::Texture;
  int w_ = 0, h_ = 0;
};

}  // namespace render
