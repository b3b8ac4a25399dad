// Draws the UI's ImGui draw lists. Unlike the stock backend, flat shapes (panels, buttons, sliders) go
// through a shader that samples no texture; only the glyphs read the font atlas. On a software
// renderer a texture read per pixel of every button costs more than the whole 3D view's ground.
#pragma once

#include <string>

#include <GLES3/gl3.h>

struct ImDrawData;

namespace render {

/// Where in the framebuffer a UI of its own size goes (device pixels, bottom-left origin); empty: all of
/// it, at the UI's size.
struct UiViewport {
  int x = 0, y = 0, width = 0, height = 0;
};

class UiRenderer {
 public:
  /// Compiles the two shaders; false with the reason when they do not run.
  bool init(std::string& error);
  /// Draws `data`, laid out on `width` × `height`, over the framebuffer (scaled into `into` when given);
  /// `font` is the atlas texture, `white` its UV of a white pixel.
  void draw(const ImDrawData& data, GLuint font, float whiteU, float whiteV, int width, int height,
            UiViewport into = {});

 private:
  GLuint flat_ = 0, glyphs_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint flatScreen_ = -1, glyphScreen_ = -1, glyphTexture_ = -1;
};

}  // namespace render
