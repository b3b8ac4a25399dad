/*
 * Builds a depth renderbuffer and a framebuffer around a colour object handed in, then checks the
 * result as a whole. make and the destructor both go through release, and release ends in abandon,
 * so ids and size are zero whenever nothing is held.
 */
#include "platform/render/framebuffer.h"

namespace render {

void drainGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

Framebuffer::~Framebuffer() { release(); }

bool Framebuffer::make(int w, int h, int samples, Colour kind, GLuint colour) {
  release();
  // Ownership is taken before anything can fail, so the release below also deletes the caller's
  // colour object.
  colour_ = colour;
  kind_ = kind;
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (kind == Colour::Texture)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // One check covers the caller's colour storage too, provided the errors were drained before that
  // was made.
  const bool ok = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    release();
    return false;
  }
  w_ = w, h_ = h;
  return true;
}

void Framebuffer::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colour_ && kind_ == Colour::Texture) glDeleteTextures(1, &colour_);
  if (colour_ && kind_ == Colour::Renderbuffer) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  abandon();
}

void Framebuffer::abandon() {
  fbo_ = colour_ = depth_ = 0;
  w_ = h_ = 0;
}

}  // namespace render
