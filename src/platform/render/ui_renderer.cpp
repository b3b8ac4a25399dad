/*
 * Draws ImGui draw lists with two programs that share one vertex shader: a flat one that outputs
 * the vertex colour and one that reads the glyph texture. init must succeed first, with a GL
 * context current, since draw relies on its programs, uniform locations and vertex layout. For
 * each list, draw uploads the vertices and indices, then splits every clipped command into runs of
 * flat or textured triangles. A vertex's UV alone decides which program its triangle needs.
 */
#include "platform/render/ui_renderer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <imgui.h>

#include "platform/render/gl_program.h"

namespace render {

namespace {

// Maps pixels with y growing downwards to clip space: on an 800 × 600 layout, (0, 0) becomes (-1,
// 1) and (800, 600) becomes (1, -1).
const char* kVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFlatFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// The blend multiplies colour by alpha, so premultiplied light is divided by alpha first: light
// 0.25 at alpha 0.5 gives 0.5, which blends back to 0.25. The floor of 0.004 avoids dividing by
// zero on empty texels.
const char* kGlyphFs = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  vec2 t = texture(uTexture, vUv).rg;  // light (premultiplied), alpha
  outColor = vColor * vec4(vec3(t.r / max(t.g, 0.004)), t.g);
}
)";

}  // namespace

bool UiRenderer::init(std::string& error) {
  flat_ = buildProgram(kVs, kFlatFs, error);
  if (!flat_) return false;
  glyphs_ = buildProgram(kVs, kGlyphFs, error);
  if (!glyphs_) return false;
  flatScreen_ = glGetUniformLocation(flat_, "uScreen");
  glyphScreen_ = glGetUniformLocation(glyphs_, "uScreen");
  glyphTexture_ = glGetUniformLocation(glyphs_, "uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array object records this binding, so draw gets the index buffer back by binding
  // vao_ alone. The GL_ARRAY_BUFFER binding is not recorded that way, and draw binds it again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::draw(const ImDrawData& data, GLuint font, float whiteU, float whiteV, int width, int height,
                      UiViewport into) {
  if (!flat_ || width <= 0 || height <= 0) return;
  if (into.width <= 0 || into.height <= 0) into = {0, 0, width, height};
  glViewport(into.x, into.y, into.width, into.height);
  const float sx = static_cast<float>(into.width) / static_cast<float>(width);
  const float sy = static_cast<float>(into.height) / static_cast<float>(height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 1 × 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font);
  glUseProgram(glyphs_);
  glUniform2f(glyphScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(glyphTexture_, 0);
  glUseProgram(flat_);
  glUniform2f(flatScreen_, static_cast<float>(width), static_cast<float>(height));
  GLuint current = flat_;
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    // Exact comparison works when flat shapes carry an unchanged copy of the white UV. One vertex
    // elsewhere makes the whole triangle textured.
    auto textured = [&](unsigned first, unsigned vtxOffset) {
      for (unsigned k = 0; k < 3; ++k) {
        const ImDrawVert& v = list.VtxBuffer[static_cast<int>(list.IdxBuffer[static_cast<int>(first + k)] + vtxOffset)];
        if (v.uv.x != whiteU || v.uv.y != whiteV) return true;
      }
      return false;
    };
    // Without a base-vertex draw in GL ES 3.0 every command's VtxOffset is 0 (ImGui is told nothing else).
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) continue;
      const ImVec4 clip = cmd.ClipRect;
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // Clip rectangles count from the top, GL scissors from the bottom: with height 600 and scale
      // 2, a clip from y 100 to 200 starts at (600 - 200) × 2 = 800 and is 200 high.
      glScissor(into.x + static_cast<GLint>(clip.x * sx),
                into.y + static_cast<GLint>((static_cast<float>(height) - clip.w) * sy),
                static_cast<GLsizei>(std::ceil((clip.z - clip.x) * sx)),
                static_cast<GLsizei>(std::ceil((clip.w - clip.y) * sy)));
      // Runs of triangles of one kind, drawn in their order so what lies on top stays on top.
      unsigned runStart = cmd.IdxOffset;
      const unsigned end = cmd.IdxOffset + cmd.ElemCount;
      // The count check keeps an empty command from reading indices it does not own.
      bool runGlyphs = cmd.ElemCount >= 3 && textured(runStart, cmd.VtxOffset);
      auto flush = [&](unsigned upTo) {
        if (upTo <= runStart) return;
        const GLuint want = runGlyphs ? glyphs_ : flat_;
        if (want != current) glUseProgram(current = want);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(upTo - runStart), indexType,
                       reinterpret_cast<void*>(static_cast<size_t>(runStart) * sizeof(ImDrawIdx)));
      };
      // Kinds flat, flat, glyph, flat give three draws, of 6, 3 and 3 indices.
      for (unsigned t = cmd.IdxOffset; t + 2 < end; t += 3) {
        const bool g = textured(t, cmd.VtxOffset);
        if (g != runGlyphs) {
          flush(t);
          runStart = t;
          runGlyphs = g;
        }
      }
      // The last run has no change of kind after it to trigger its draw.
      flush(end);
    }
  }
  // Depth testing and culling stay off and the viewport stays changed, so later 3D drawing must
  // set its own.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace render
