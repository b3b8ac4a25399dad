#include "platform/render/multisample_target.h"

#include <algorithm>

namespace render {

MultisampleTarget::~MultisampleTarget() { release(); }

bool MultisampleTarget::begin(int w, int h, int samples) {
  if (failed_) return false;
  if ((w != w_ || h != h_ || !fbo_) && !make(w, h, samples)) {
    failed_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

bool MultisampleTarget::make(int w, int h, int samples) {
  release();
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::min(samples, static_cast<int>(most));
  if (samples < 2) return false;
  // A resolve needs the window's own format: a window without alpha is RGB.
  GLint alpha = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alpha > 0 ? GL_RGBA8 : GL_RGB8, w, h);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool ok = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    return false;
  }
  w_ = w, h_ = h;
  checked_ = false;
  return true;
}

void MultisampleTarget::finish() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);  // the blit is clipped by the scissor too
  if (!checked_)
    while (glGetError() != GL_NO_ERROR) {
    }
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
  fbo_ = colour_ = depth_ = 0;
  w_ = h_ = 0;
  failed_ = false;
}

void MultisampleTarget::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = depth_ = 0;
  w_ = h_ = 0;
}

}  // namespace render
