#include "platform/render/multisample_target.h"

#include <algorithm>

namespace render {

bool MultisampleTarget::begin(int w, int h, int samples) {
  if (failed_) return false;
  if (!target_.fits(w, h) && !make(w, h, samples)) {
    failed_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo());
  return true;
}

bool MultisampleTarget::make(int w, int h, int samples) {
  target_.release();
  drainGlErrors();
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::min(samples, static_cast<int>(most));
  if (samples < 2) return false;
  // A resolve needs the window's own format: a window without alpha is RGB.
  GLint alpha = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  GLuint colour = 0;
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alpha > 0 ? GL_RGBA8 : GL_RGB8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  checked_ = false;
  return target_.make(w, h, samples, Framebuffer::Colour::Renderbuffer, colour);
}

void MultisampleTarget::finish() {
  const int w = target_.width(), h = target_.height();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);  // the blit is clipped by the scissor too
  if (!checked_) drainGlErrors();
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // A driver that refuses the resolve shows nothing of the frame: the next ones go straight into the
  // window. Asked once per target, as asking stalls a browser's GL.
  if (!checked_) {
    checked_ = true;
    if (glGetError() != GL_NO_ERROR) failed_ = true;
  }
  // Nothing of the target is needed again: a tiled GPU need not write it back.
  const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, both);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MultisampleTarget::abandon() {
  target_.abandon();
  failed_ = false;
}

}  // namespace render
