// The 2D layer drawn with Dear ImGui's draw lists: the engine's widgets (panels, buttons, sliders,
// toggles, labels, hints, lock marks, the loading bar and the fade panel) and the ads on top.
// ImGui only draws here: the engine's Ui does hit tests and bindings from the input the window feeds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/ui_renderer.h"

struct ImDrawList;
struct ImDrawListSharedData;
struct ImFont;
struct ImFontAtlas;

namespace render {

class UiPainter {
 public:
  static constexpr int kRims = 3;
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  /// The half of init that needs no GL context: the font atlas. A front-end may run
  /// it on a thread of its own while the window opens, then hand the painter over; init does it when
  /// it was not done.
  void prepareFonts();
  /// Makes the fonts and the GL side that draws them; false with the reason when it cannot.
  bool init(engine::Engine& e, std::string& error);
  /// True when an opaque plain panel covers the whole screen (a loading screen, a full-screen menu):
  /// the 3D view under it need not be drawn.
  static bool screenCovered(engine::Engine& e, int width, int height);
  /// Draws one frame of widgets and ads, laid out on `width` × `height`, over what is in the framebuffer
  /// (scaled into `into` when given).
  void paint(engine::Engine& e, int width, int height, double dt, UiViewport into = {});

 private:
  void widgets(engine::Engine& e, ImDrawList& dl, float height);
  void ads(ImDrawList& dl, const engine::Ui& ui, float width, float height, bool touch);
  void text(ImDrawList& dl, const std::string& s, float size, float x0, float y0, float x1, float y1, unsigned color,
            int align, bool outlined = false);
  /// False when the font file cannot be read.
  bool buildFonts(const std::string& file);
  void bakeRims();
  void plainTexels(const unsigned char* alpha, int w, int h);
  void uploadAtlas();

  UiRenderer renderer_;
  std::unique_ptr<ImFontAtlas> fonts_;
  std::unique_ptr<ImDrawListSharedData> shared_;  // what the draw list reads of the atlas and the screen
  std::unique_ptr<ImDrawList> list_;
  bool ready_ = false;
  bool prepared_ = false;     // the fonts are made (prepareFonts)
  bool builtinFont_ = false;  // the font file was not found: labels use ImGui's own font
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
  ImFont* rims_[3] = {};  // glyphs with their dark rim baked in, for text under 18 px, up to 40 px, above
  unsigned texture_ = 0;
  struct Glyph {
    unsigned short c;
    float x0, y0, x1, y1, advance;
  };
  std::vector<Glyph> boxes_[kRims];      // the plain glyphs' boxes, for their rimmed twins
  std::vector<unsigned char> fontData_;  // the font file, while the rims are still to be baked
  bool painted_ = false;
  std::vector<unsigned char> atlas_;  // (light, alpha) texels until the upload
};

}  // namespace render
