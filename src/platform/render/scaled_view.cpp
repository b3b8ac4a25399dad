#include "platform/render/scaled_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/render/gl_program.h"

namespace render {

namespace {

// GL_BGRA_EXT of GL_EXT_texture_format_BGRA8888: not in the GL ES 3 headers.
constexpr GLenum kBgra = 0x80E1;

// Two triangles over the whole window, their corners from the vertex number (no buffer to bind).
// Measured on the software renderer at 1280x720: a blit costs as much as this draw (and may not go
// into the page's multisampled canvas); a BGRA texture stretches in about half the time of an RGBA one.
const char* kStretchVs = R"(#version 300 es
out vec2 vUv;
void main() {
  // (0,0) (1,0) (0,1), then (0,1) (1,0) (1,1)
  int k = gl_VertexID < 3 ? gl_VertexID : gl_VertexID == 3 ? 2 : gl_VertexID == 4 ? 1 : 3;
  vec2 p = vec2(k == 1 || k == 3 ? 1.0 : 0.0, k >= 2 ? 1.0 : 0.0);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFs = R"(#version 300 es
precision mediump float;
uniform sampler2D uView;
in vec2 vUv;
out vec4 outColor;
void main() { outColor = texture(uView, vUv); }
)";

bool hasExtension(const char* name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

}  // namespace

ScaledView::~ScaledView() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ScaledView::viewSize(int width, int height, float scale, int& w, int& h) {
  w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}

bool ScaledView::begin(int w, int h) {
  if (failed_) return false;
  if (!probed_) {
    probed_ = true;
    bgra_ = hasExtension("GL_EXT_texture_format_BGRA8888");
    std::string error;
    program_ = buildProgram(kStretchVs, kStretchFs, error);
    if (program_) glGenVertexArrays(1, &vao_);
  }
  // A driver that lists BGRA but cannot draw into it gets the plain format.
  if (program_ && !target_.fits(w, h) && !(bgra_ && make(w, h, kBgra))) make(w, h, GL_RGBA8);
  if (!target_.fits(w, h)) {
    failed_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo());
  return true;
}

bool ScaledView::make(int w, int h, GLenum format) {
  target_.release();
  drainGlErrors();
  GLuint colour = 0;
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  // The extension's format has no sized form for texture storage in GL ES 3.
  if (format == kBgra)
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kBgra), w, h, 0, kBgra, GL_UNSIGNED_BYTE, nullptr);
  else
    glTexStorage2D(GL_TEXTURE_2D, 1, format, w, h);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return target_.make(w, h, 0, Framebuffer::Colour::Texture, colour);
}

void ScaledView::finish(int width, int height, GLuint window) {
  // The depth is not needed any more: a tiled GPU need not write it back.
  const GLenum depth = GL_DEPTH_ATTACHMENT;
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.colour());
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
}

void ScaledView::abandon() {
  target_.abandon();
  program_ = vao_ = 0;
  probed_ = failed_ = false;
}

}  // namespace render
