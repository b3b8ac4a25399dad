// Engine rects have their origin at the bottom-left; ImGui's at the top-left: y flips on the way in.
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/screen.h"
#include "platform/engine/ui.h"
#include "platform/render/ui_shapes.h"

#ifndef QUORVEL_FONT
#define QUORVEL_FONT ""
#endif

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

ImU32 rgba(const engine::Vec4& c, float alphaScale = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, std::clamp(c.w * alphaScale, 0.0f, 1.0f)));
}
engine::Vec4 shade(const engine::Vec4& c, float k) {
  return {std::min(c.x * k, 1.0f), std::min(c.y * k, 1.0f), std::min(c.z * k, 1.0f), c.w};
}

struct Box {
  ImVec2 min, max;
  float w() const { return max.x - min.x; }
  float h() const { return max.y - min.y; }
  ImVec2 c() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

Box toImGui(const engine::Rect& r, float height) { return {{r.min.x, height - r.max.y}, {r.max.x, height - r.min.y}}; }

void lockMark(ImDrawList& dl, const Box& b, ImU32 col) {
  // A padlock: a shackle over a body, the keyhole cut in a darker tone.
  const float s = std::min(b.w(), b.h());
  const ImVec2 c = b.c();
  const float bw = s * 0.62f, bh = s * 0.42f;
  const ImVec2 bodyMin{c.x - bw / 2, c.y - bh * 0.15f}, bodyMax{c.x + bw / 2, c.y + bh * 0.85f};
  dl.PathArcTo({c.x, bodyMin.y}, s * 0.2f, kPi, 2 * kPi, 16);
  dl.PathStroke(col, 0, s * 0.08f);
  fillRoundRect(dl, bodyMin, bodyMax, col, s * 0.06f);
  fillCircle(dl, {c.x, bodyMin.y + bh * 0.4f}, s * 0.06f, IM_COL32(20, 20, 28, 220));
}

void tick(ImDrawList& dl, const Box& b, ImU32 col) {
  // A badge: a disc in the image's colour with a white tick, edged so it stands off a tile of any colour.
  const float s = std::min(b.w(), b.h());
  const ImVec2 c = b.c();
  const int a = static_cast<int>((col >> IM_COL32_A_SHIFT) & 0xFF);
  fillCircle(dl, c, s * 0.5f, IM_COL32(255, 255, 255, a), 28);
  fillCircle(dl, c, s * 0.42f, col, 28);
  const ImVec2 p[3] = {
      {c.x - s * 0.22f, c.y + s * 0.01f}, {c.x - s * 0.06f, c.y + s * 0.17f}, {c.x + s * 0.23f, c.y - s * 0.16f}};
  dl.AddPolyline(p, 3, IM_COL32(255, 255, 255, a), 0, s * 0.11f);
}

void hand(ImDrawList& dl, const Box& b, ImU32 col) {
  // A pointing hand: palm, an index finger up, a thumb to the side.
  const float s = std::min(b.w(), b.h());
  const ImVec2 c = b.c();
  fillRoundRect(dl, {c.x - s * 0.22f, c.y - s * 0.02f}, {c.x + s * 0.22f, c.y + s * 0.4f}, col, s * 0.1f);
  fillRoundRect(dl, {c.x - s * 0.2f, c.y - s * 0.45f}, {c.x - s * 0.04f, c.y + s * 0.05f}, col, s * 0.08f);
  fillRoundRect(dl, {c.x + s * 0.18f, c.y + s * 0.02f}, {c.x + s * 0.36f, c.y + s * 0.18f}, col, s * 0.08f);
}

void star(ImDrawList& dl, const Box& b, ImU32 col) {
  // Five points, cut as ten triangles from the centre (the outline is not convex).
  const float r = std::min(b.w(), b.h()) * 0.5f, inner = r * 0.45f;
  const ImVec2 c{b.c().x, b.c().y + r * 0.08f};
  auto at = [&](int k) {
    const float rad = k % 2 ? inner : r, a = -kPi / 2 + float(k) * kPi / 5;
    return ImVec2{c.x + rad * std::cos(a), c.y + rad * std::sin(a)};
  };
  for (int k = 0; k < 10; ++k) dl.AddTriangleFilled(c, at(k), at(k + 1), col);
}

void arrow(ImDrawList& dl, const Box& b, int dir, ImU32 col) {
  const ImVec2 c = b.c();
  const float s = std::min(b.w(), b.h()) * 0.28f;
  ImVec2 p[3];
  switch (dir) {
    case 0:
      p[0] = {c.x - s, c.y}, p[1] = {c.x + s * 0.7f, c.y + s}, p[2] = {c.x + s * 0.7f, c.y - s};
      break;  // left
    case 1:
      p[0] = {c.x + s, c.y}, p[1] = {c.x - s * 0.7f, c.y - s}, p[2] = {c.x - s * 0.7f, c.y + s};
      break;  // right
    case 2:
      p[0] = {c.x, c.y - s}, p[1] = {c.x - s, c.y + s * 0.7f}, p[2] = {c.x + s, c.y + s * 0.7f};
      break;  // up
    default:
      p[0] = {c.x, c.y + s}, p[1] = {c.x + s, c.y - s * 0.7f}, p[2] = {c.x - s, c.y - s * 0.7f};
      break;  // down
  }
  dl.AddTriangleFilled(p[0], p[1], p[2], col);
}

/// A little train drawn with boxes and wheels, for the house ads.
void trainPicture(ImDrawList& dl, ImVec2 at, float s, ImU32 body) {
  fillRoundRect(dl, {at.x, at.y - s * 0.5f}, {at.x + s * 1.6f, at.y}, body, s * 0.08f);
  fillRoundRect(dl, {at.x + s * 1.1f, at.y - s * 0.85f}, {at.x + s * 1.6f, at.y - s * 0.45f}, body, s * 0.05f);
  dl.AddRectFilled({at.x + s * 0.25f, at.y - s * 0.8f}, {at.x + s * 0.45f, at.y - s * 0.5f}, body);
  dl.AddRectFilled({at.x + s * 1.2f, at.y - s * 0.78f}, {at.x + s * 1.5f, at.y - s * 0.58f},
                   IM_COL32(255, 230, 150, 255));
  for (float x : {0.3f, 0.75f, 1.25f})
    fillCircle(dl, {at.x + s * x, at.y + s * 0.05f}, s * 0.16f, IM_COL32(30, 30, 36, 255));
  dl.AddLine({at.x - s * 0.3f, at.y + s * 0.22f}, {at.x + s * 1.9f, at.y + s * 0.22f}, IM_COL32(200, 200, 210, 255),
             s * 0.05f);
}

ImU32 colour(const std::array<uint8_t, 3>& c) { return IM_COL32(c[0], c[1], c[2], 255); }

// Without creatives from the game a plain card still shows where the ad is.
const adsdk::HouseAd kPlainCard{"", "", "", {70, 74, 84}, {40, 42, 50}};

}  // namespace

UiPainter::UiPainter() = default;
UiPainter::~UiPainter() = default;

void UiPainter::prepareFonts() {
  if (prepared_) return;
  prepared_ = true;
  // Only ImGui's atlas and draw lists: with no context, none of its windows' code is linked in.
  fonts_ = std::make_unique<ImFontAtlas>();
  // No ImGui window ever shows its mouse cursors: their shapes take no room in the atlas.
  fonts_->Flags |= ImFontAtlasFlags_NoMouseCursors;
  const std::string font = QUORVEL_FONT;
  if (font.empty() || !buildFonts(font)) {
    builtinFont_ = true;
#ifndef QUORVEL_NO_BUILTIN_FONT
    small_ = large_ = fonts_->AddFontDefault();
    unsigned char* alpha = nullptr;
    int w = 0, h = 0;
    fonts_->GetTexDataAsAlpha8(&alpha, &w, &h);
#endif
  }
}

bool UiPainter::init(engine::Engine& e, std::string& error) {
  prepareFonts();
#ifdef QUORVEL_NO_BUILTIN_FONT
  // This build has no font of ImGui's own to fall back on (the page packs the file with the game).
  if (builtinFont_) {
    error = std::string("the UI's font ") + QUORVEL_FONT + " cannot be read";
    return false;
  }
#endif
  if (builtinFont_)
    e.app().log.write(std::string("ui: font ") + QUORVEL_FONT + " not found; labels use the built-in font");
  if (!renderer_.init(error)) {
    fonts_.reset();
    prepared_ = false;
    return false;
  }
  uploadAtlas();
  ready_ = true;
  return true;
}

namespace {

// Outlined text has its dark rim baked beside each glyph: drawn in one pass, where four offset copies
// under the text cost a software renderer four times the text's pixels. The rim is what those copies
// made: the glyph shifted to each side by size / 18 (at least a pixel), at three quarters black.
// Text under 18 px takes the rim of a small font baked with a one-pixel shift.
constexpr float kRimAlpha = 0.75f;
constexpr float kRimSizes[UiPainter::kRims] = {15.0f, 30.0f, 72.0f};
float rimShift(int f) { return f == 0 ? 1.0f : kRimSizes[f] / 18.0f; }
int rimPad(int f) { return static_cast<int>(std::ceil(rimShift(f))) + 1; }

// Glyphs baked once at their size (no sideways oversampling) and only the scripts the game writes: the default triples
// the atlas, which cost start-up time and tens of MiB in the software renderer.
ImFontConfig fontConfig() {
  ImFontConfig cfg;
  cfg.OversampleH = cfg.OversampleV = 1;
  cfg.PixelSnapH = true;
  return cfg;
}

// Every font is made from the one copy of the file the painter holds (the atlas would keep a copy
// per font), and only until the atlas is built.
ImFont* addFont(ImFontAtlas& atlas, std::vector<unsigned char>& file, float size, const ImWchar* ranges) {
  ImFontConfig cfg = fontConfig();
  cfg.FontDataOwnedByAtlas = false;
  return atlas.AddFontFromMemoryTTF(file.data(), static_cast<int>(file.size()), size, &cfg, ranges);
}

void addPlainFonts(ImFontAtlas& atlas, std::vector<unsigned char>& file, ImFont* (&plain)[UiPainter::kRims]) {
  // Latin-1 and Cyrillic: the scripts of the languages the game speaks.
  static const ImWchar kLatin1[] = {0x0020, 0x00FF, 0x0401, 0x0401, 0x0410, 0x044F, 0x0451, 0x0451, 0};
  // The 30 px font first: the first font is ImGui's default.
  for (int f : {1, 2, 0}) plain[f] = addFont(atlas, file, kRimSizes[f], kLatin1);
}

std::vector<unsigned char> readFont(const std::string& path) {
  std::vector<unsigned char> data;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return data;
  unsigned char piece[16 * 1024];
  for (size_t got; (got = std::fread(piece, 1, sizeof piece, in.get())) > 0;)
    data.insert(data.end(), piece, piece + got);
  if (std::ferror(in.get())) data.clear();
  return data;
}

}  // namespace

bool UiPainter::buildFonts(const std::string& file) {
  fontData_ = readFont(file);
  if (fontData_.empty()) return false;
  // The plain glyphs first, for the first frame; their rimmed twins once it is shown (bakeRims).
  ImFont* plain[kRims] = {};
  addPlainFonts(*fonts_, fontData_, plain);
  small_ = plain[1];
  large_ = plain[2];
  if (!small_ || !large_ || !plain[0] || !fonts_->Build()) {
    fontData_.clear();
    return true;
  }
  for (int f = 0; f < kRims; ++f) {
    boxes_[f].clear();
    for (const ImFontGlyph& g : plain[f]->Glyphs)
      if (g.Visible) boxes_[f].push_back({static_cast<ImWchar>(g.Codepoint), g.X0, g.Y0, g.X1, g.Y1, g.AdvanceX});
  }
  // Built: the fonts draw from the glyphs alone; the file's bytes stay only for the rims.
  fonts_->ClearInputData();
  return true;
}

void UiPainter::bakeRims() {
  std::vector<unsigned char> file = std::move(fontData_);
  fontData_.clear();
  static const ImWchar kSpace[] = {0x0020, 0x0020, 0};
  ImFont* plain[kRims] = {};
  fonts_->Clear();
  addPlainFonts(*fonts_, file, plain);
  small_ = plain[1];
  large_ = plain[2];
  std::vector<int> rects[kRims];
  for (int f = 0; f < kRims; ++f) {
    rims_[f] = addFont(*fonts_, file, kRimSizes[f], kSpace);
    const int pad = rimPad(f);
    for (const Glyph& g : boxes_[f])
      rects[f].push_back(fonts_->AddCustomRectFontGlyph(
          rims_[f], g.c, static_cast<int>(g.x1 - g.x0) + 2 * pad, static_cast<int>(g.y1 - g.y0) + 2 * pad, g.advance,
          ImVec2(g.x0 - static_cast<float>(pad), g.y0 - static_cast<float>(pad))));
  }
  if (!fonts_->Build()) {
    for (ImFont*& r : rims_) r = nullptr;
    fonts_->ClearInputData();
    return;
  }
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  fonts_->GetTexDataAsAlpha8(&alpha, &w, &h);
  // Texels are (light, alpha) with the light premultiplied, so filtering mixes them rightly: plain
  // glyphs all light; rimmed ones the text's share of what a pixel shows over its rim's, so multiplied
  // by the text's colour they blend as the text drawn over its dark copies did.
  plainTexels(alpha, w, h);
  for (int f = 0; f < kRims; ++f) {
    const int pad = rimPad(f);
    const float k = rimShift(f);
    for (int id : rects[f]) {
      const ImFontAtlasCustomRect* r = fonts_->GetCustomRectByIndex(id);
      const ImFontGlyph* g = r ? plain[f]->FindGlyphNoFallback(static_cast<ImWchar>(r->GlyphID)) : nullptr;
      if (!g || !r->IsPacked()) continue;
      const int gx = static_cast<int>(std::lround(g->U0 * static_cast<float>(w)));
      const int gy = static_cast<int>(std::lround(g->V0 * static_cast<float>(h)));
      const int gw = static_cast<int>(g->X1 - g->X0), gh = static_cast<int>(g->Y1 - g->Y0);
      auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= gw || y >= gh ? 0.0f : alpha[(gy + y) * w + gx + x] / 255.0f;
      };
      // The glyph's coverage at a point between texels, as a texture read would give it.
      auto sample = [&](float x, float y) {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
               (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
      };
      for (int y = 0; y < r->Height; ++y)
        for (int x = 0; x < r->Width; ++x) {
          const float px = static_cast<float>(x - pad), py = static_cast<float>(y - pad);
          float clear = 1;  // how much of what lies behind the rim lets through
          for (const ImVec2 d : {ImVec2(-k, 0), ImVec2(k, 0), ImVec2(0, -k), ImVec2(0, k)})
            clear *= 1 - kRimAlpha * sample(px - d.x, py - d.y);
          const float fill = at(x - pad, y - pad);
          const float a = 1 - (1 - fill) * clear;
          unsigned char* t = &atlas_[(static_cast<size_t>(r->Y + y) * w + r->X + x) * 2];
          t[0] = static_cast<unsigned char>(std::lround(255 * fill));
          t[1] = static_cast<unsigned char>(std::lround(255 * a));
        }
    }
  }
  fonts_->ClearInputData();  // the file's bytes (going with `file`) and the rects are done with
}

void UiPainter::plainTexels(const unsigned char* alpha, int w, int h) {
  atlas_.resize(static_cast<size_t>(w) * h * 2);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) atlas_[i * 2] = atlas_[i * 2 + 1] = alpha[i];
}

void UiPainter::uploadAtlas() {
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  fonts_->GetTexDataAsAlpha8(&alpha, &w, &h);
  if (atlas_.size() != static_cast<size_t>(w) * h * 2) plainTexels(alpha, w, h);
  // Two channels instead of the usual four: half the memory the software renderer keeps for it.
  if (texture_) glDeleteTextures(1, &texture_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, atlas_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  fonts_->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)));
  // The atlas lives on in the GL texture; the CPU copies are not needed after the upload.
  atlas_.clear();
  atlas_.shrink_to_fit();
  fonts_->ClearTexData();
}

void UiPainter::text(ImDrawList& dl, const std::string& s, float size, float x0, float y0, float x1, float y1,
                     unsigned color, int align, bool outlined) {
  if (s.empty() || size < 1) return;
  ImFont* f = size > 40 ? large_ : small_;
  // Text far smaller than the smallest baked rim would blur it: there the dark copies are drawn.
  ImFont* rim = outlined && size >= 13 ? rims_[size < 18 ? 0 : size > 40 ? 2 : 1] : nullptr;
  if (rim) f = rim;
  // Lines are placed one by one so each keeps its own alignment; the block is centred vertically.
  int lines = 1;
  for (char c : s) lines += c == '\n';
  if (!s.empty() && s.back() == '\n') --lines;
  const float lh = size * 1.15f;
  float y = (y0 + y1) / 2 - lh * static_cast<float>(lines) / 2;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    size_t stop = end;
    if (stop > start && s[stop - 1] == '\r') --stop;
    const char* b = s.data() + start;
    const char* e = s.data() + stop;
    const float w = f->CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
    const float x = align == 0 ? x0 : align == 2 ? x1 - w : (x0 + x1 - w) / 2;
    const ImVec2 at{x, y + (lh - size) / 2};
    // Outlined: a dark rim keeps light text readable on snow, white trains and bright skies alike.
    if (outlined && !rim) {
      const float k = std::max(1.0f, size / 18);
      const ImU32 dark = IM_COL32(0, 0, 0, static_cast<int>(kRimAlpha * static_cast<float>(color >> IM_COL32_A_SHIFT)));
      for (const ImVec2 d : {ImVec2(-k, 0), ImVec2(k, 0), ImVec2(0, -k), ImVec2(0, k)})
        dl.AddText(f, size, {at.x + d.x, at.y + d.y}, dark, b, e);
    }
    dl.AddText(f, size, at, color, b, e);
    y += lh;
    start = end + 1;
  }
}

void UiPainter::widgets(engine::Engine& e, ImDrawList& dl, float height) {
  engine::Ui& ui = e.ui();
  const engine::Ui::Batch batch(ui);
  const engine::Vec2 mouse = e.input().mousePosition();
  const bool held = e.input().mouseButton();
  const bool touch = ui.screen().touch;
  for (engine::ObjectRef ref : ui.drawList()) {
    const engine::Object* o = ref.tryGet();
    if (!o) continue;
    const engine::Rect rect = ui.rectOf(*o);
    const Box b = toImGui(rect, height);
    if (b.w() <= 0 || b.h() <= 0) continue;
    const auto* button = o->find<engine::UiButton>();
    const bool buttonLive = button && button->isActiveAndEnabled() && button->interactable;
    const bool over = rect.contains(mouse);
    const float fade = ui.groupAlpha(*o);
    // Constant colours of the slider and toggle drawings, faded with their group.
    auto faded = [fade](int r, int g, int b, int a) { return IM_COL32(r, g, b, static_cast<int>(float(a) * fade)); };

    if (const auto* img = o->find<engine::UiImage>(); img && img->isActiveAndEnabled()) {
      engine::Vec4 c = img->color;
      c.w *= fade;
      // A button shows it can be pressed: lighter under the pointer, darker while held; a dead one fades.
      if (button) {
        if (!buttonLive || !img->touchTarget || !ui.groupInteractable(*o))
          c.w *= 0.45f;
        else if (ui.pressed(*o))
          c = shade(c, 0.8f);
        else if (over && !held && !touch)  // a finger leaves no pointer behind to hover
          c = shade(c, 1.15f);
      }
      const ImU32 col = rgba(c);
      const std::string& shape = img->shape;
      const float s = std::min(b.w(), b.h());
      if (shape == "round") {
        fillRoundRect(dl, b.min, b.max, col, s * 0.5f);
      } else if (shape == "circle") {
        fillCircle(dl, b.c(), s * 0.5f, col, 32);
      } else if (shape == "lock") {
        lockMark(dl, b, col);
      } else if (shape == "star") {
        star(dl, b, col);
      } else if (shape == "hand") {
        hand(dl, b, col);
      } else if (shape == "check") {
        tick(dl, b, col);
      } else if (shape.rfind("arrow-", 0) == 0) {
        fillRoundRect(dl, b.min, b.max, col, s * 0.25f);
        const int dir = shape == "arrow-left" ? 0 : shape == "arrow-right" ? 1 : shape == "arrow-up" ? 2 : 3;
        arrow(dl, b, dir, IM_COL32(255, 255, 255, static_cast<int>(235 * std::clamp(c.w, 0.0f, 1.0f))));
      } else {
        dl.AddRectFilled(b.min, b.max, col);
      }
    }

    if (const auto* sl = o->find<engine::UiSlider>(); sl && sl->isActiveAndEnabled()) {
      const bool vertical = sl->direction == engine::UiSlider::Direction::BottomToTop;
      const float span = sl->maxValue - sl->minValue;
      const float t = span != 0 ? std::clamp((sl->value - sl->minValue) / span, 0.0f, 1.0f) : 0.0f;
      // A range across zero (throttle into reverse, the lever) fills from the zero mark.
      const float z = (sl->minValue < 0 && sl->maxValue > 0 && span != 0) ? -sl->minValue / span : 0.0f;
      const float thick = vertical ? b.w() : b.h();
      const float barT = sl->interactable ? thick * 0.35f : thick;
      Box track = b;
      if (vertical)
        track.min.x = b.c().x - barT / 2, track.max.x = b.c().x + barT / 2;
      else
        track.min.y = b.c().y - barT / 2, track.max.y = b.c().y + barT / 2;
      fillRoundRect(dl, track.min, track.max, faded(20, 24, 32, 200), barT * 0.5f);
      auto along = [&](float k) { return vertical ? track.max.y - k * track.h() : track.min.x + k * track.w(); };
      const float a = along(std::min(z, t)), c = along(std::max(z, t));
      const ImU32 fill = sl->interactable ? faded(60, 170, 255, 255) : faded(250, 199, 51, 255);
      if (vertical)
        fillRoundRect(dl, {track.min.x, std::min(a, c)}, {track.max.x, std::max(a, c)}, fill, barT * 0.5f);
      else
        fillRoundRect(dl, {a, track.min.y}, {c, track.max.y}, fill, barT * 0.5f);
      // The zero mark stands out on any ground: a white bar edged in dark across the whole control,
      // with a notch pointing in from each side, so "stopped" can be found without looking twice.
      if (z > 0) {
        const float m = along(z), w = std::max(2.0f, thick * 0.035f), n = thick * 0.12f;
        const ImU32 edge = faded(15, 18, 26, 230), mark = faded(255, 255, 255, 245);
        if (vertical) {
          dl.AddRectFilled({b.min.x, m - w - 1.5f}, {b.max.x, m + w + 1.5f}, edge);
          dl.AddRectFilled({b.min.x, m - w}, {b.max.x, m + w}, mark);
          dl.AddTriangleFilled({b.min.x, m - n}, {b.min.x + n, m}, {b.min.x, m + n}, mark);
          dl.AddTriangleFilled({b.max.x, m - n}, {b.max.x - n, m}, {b.max.x, m + n}, mark);
        } else {
          dl.AddRectFilled({m - w - 1.5f, b.min.y}, {m + w + 1.5f, b.max.y}, edge);
          dl.AddRectFilled({m - w, b.min.y}, {m + w, b.max.y}, mark);
          dl.AddTriangleFilled({m - n, b.min.y}, {m, b.min.y + n}, {m + n, b.min.y}, mark);
          dl.AddTriangleFilled({m - n, b.max.y}, {m, b.max.y - n}, {m + n, b.max.y}, mark);
        }
      }
      if (sl->interactable) {
        const float p = along(t);
        const ImVec2 hc = vertical ? ImVec2(b.c().x, p) : ImVec2(p, b.c().y);
        fillCircle(dl, hc, thick * 0.42f, faded(245, 245, 250, 255), 28);
        dl.AddCircle(hc, thick * 0.42f, faded(40, 60, 90, 255), 28, 2.5f);
      }
    }

    if (const auto* tg = o->find<engine::UiToggle>(); tg && tg->isActiveAndEnabled()) {
      const float s = std::min(b.w(), b.h()) * 0.7f;
      const ImVec2 mn{b.min.x + (b.h() - s) / 2, b.c().y - s / 2}, mx{mn.x + s, mn.y + s};
      fillRoundRect(dl, mn, mx, faded(240, 240, 245, 255), s * 0.15f);
      if (tg->isOn) {
        dl.AddLine({mn.x + s * 0.2f, mn.y + s * 0.55f}, {mn.x + s * 0.42f, mn.y + s * 0.78f}, faded(30, 140, 60, 255),
                   s * 0.14f);
        dl.AddLine({mn.x + s * 0.42f, mn.y + s * 0.78f}, {mn.x + s * 0.82f, mn.y + s * 0.22f}, faded(30, 140, 60, 255),
                   s * 0.14f);
      }
    }

    if (const auto* tx = o->find<engine::UiText>(); tx && tx->isActiveAndEnabled()) {
      const int align = tx->align == engine::UiText::Align::Left    ? 0
                        : tx->align == engine::UiText::Align::Right ? 2
                                                                    : 1;
      engine::Vec4 tc = tx->color;
      tc.w *= fade;
      text(dl, tx->text, ui.textPixels(*tx), b.min.x, b.min.y, b.max.x, b.max.y, rgba(tc), align, tx->outline);
    }
  }
}

void UiPainter::ads(ImDrawList& dl, const engine::Ui& ui, float width, float height, bool touch) {
  adsdk::Screen* screen = adsdk::screen();
  if (!screen) return;
  // Banners come at their logical sizes: what is drawn on them follows the device's pixel ratio.
  const float k = ui.screen().ratio;
  for (const adsdk::BannerOnScreen& banner : screen->visibleBanners()) {
    const Box b = toImGui(bannerRect(banner.position, banner.size, ui), height);
    const adsdk::HouseAd* served =
        screen->houseAdFor(banner.unitId, static_cast<int>(banner.position) * 2 + (banner.size.height > 100));
    const adsdk::HouseAd& ad = served ? *served : kPlainCard;
    dl.AddRectFilledMultiColor(b.min, b.max, colour(ad.top), colour(ad.top), colour(ad.bottom), colour(ad.bottom));
    dl.AddRect(b.min, b.max, IM_COL32(255, 255, 255, 90), 0, 0, 1.5f);
    const bool tall = banner.size.height > banner.size.width / 2;
    if (tall) {
      trainPicture(dl, {b.min.x + b.w() * 0.22f, b.min.y + b.h() * 0.62f}, b.w() * 0.35f, IM_COL32(240, 240, 245, 255));
      text(dl, ad.title, 30 * k, b.min.x, b.min.y + b.h() * 0.06f, b.max.x, b.min.y + b.h() * 0.26f,
           IM_COL32(255, 255, 255, 255), 1);
      text(dl, ad.line, 15 * k, b.min.x, b.min.y + b.h() * 0.74f, b.max.x, b.min.y + b.h() * 0.9f,
           IM_COL32(230, 235, 245, 255), 1);
    } else {
      trainPicture(dl, {b.min.x + b.h() * 0.35f, b.min.y + b.h() * 0.62f}, b.h() * 0.55f, IM_COL32(240, 240, 245, 255));
      text(dl, ad.title, 18 * k, b.min.x + b.h() * 1.45f, b.min.y, b.max.x, b.min.y + b.h() * 0.55f,
           IM_COL32(255, 255, 255, 255), 0);
      text(dl, ad.line, 12 * k, b.min.x + b.h() * 1.45f, b.min.y + b.h() * 0.5f, b.max.x, b.max.y,
           IM_COL32(230, 235, 245, 255), 0);
    }
    // The ad mark every ad carries.
    const ImVec2 m{b.max.x - 22 * k, b.min.y};
    dl.AddRectFilled(m, {b.max.x, b.min.y + 14 * k}, IM_COL32(250, 200, 40, 255));
    text(dl, "Ad", 11 * k, m.x, m.y, b.max.x, b.min.y + 14 * k, IM_COL32(20, 20, 20, 255), 1);
  }

  if (screen->interstitialShowing()) {
    // The card fills the screen whatever the banners under it keep clear.
    const float scale = std::min(width / engine::Ui::kReference.x, height / engine::Ui::kReference.y);
    const adsdk::HouseAd* served = screen->houseAdFor(screen->interstitialUnit());
    const adsdk::HouseAd& ad = served ? *served : kPlainCard;
    dl.AddRectFilledMultiColor({0, 0}, {width, height}, colour(ad.top), colour(ad.top), colour(ad.bottom),
                               colour(ad.bottom));
    // The picture stands between the title (to 0.28 of the height) and the line (from 0.72): its chimney
    // reaches 0.85 of its size above its base and its rail 0.22 below.
    const float art = height * 0.33f;
    trainPicture(dl, {width * 0.5f - art * 0.8f, height * 0.6f}, art, IM_COL32(245, 245, 250, 255));
    text(dl, ad.title, 96 * scale, 0, height * 0.1f, width, height * 0.28f, IM_COL32(255, 255, 255, 255), 1);
    text(dl, ad.line, 36 * scale, 0, height * 0.72f, width, height * 0.8f, IM_COL32(235, 240, 250, 255), 1);
    // "Tap" is for touch screens; a mouse clicks.
    const std::string& action = touch || ad.clickAction.empty() ? ad.action : ad.clickAction;
    text(dl, action, 26 * scale, 0, height * 0.84f, width, height * 0.9f, IM_COL32(250, 210, 80, 255), 1);
    const Box close = toImGui(adsdk::interstitialCloseRect(ui), height);
    fillCircle(dl, close.c(), close.w() / 2, IM_COL32(0, 0, 0, 170), 32);
    const float k = close.w() * 0.22f;
    const ImVec2 c = close.c();
    dl.AddLine({c.x - k, c.y - k}, {c.x + k, c.y + k}, IM_COL32(255, 255, 255, 255), close.w() * 0.08f);
    dl.AddLine({c.x - k, c.y + k}, {c.x + k, c.y - k}, IM_COL32(255, 255, 255, 255), close.w() * 0.08f);
    // The ad mark at the safe area's top-left, clear of a notch.
    const engine::Rect safe = ui.safeRect();
    const float px = ui.screen().ratio;
    const ImVec2 m{safe.min.x + 12 * px, height - safe.max.y + 12 * px};
    dl.AddRectFilled(m, {m.x + 34 * px, m.y + 20 * px}, IM_COL32(250, 200, 40, 255));
    text(dl, "Ad", 15 * px, m.x, m.y, m.x + 34 * px, m.y + 20 * px, IM_COL32(20, 20, 20, 255), 1);
  }
}

bool UiPainter::screenCovered(engine::Engine& e, int width, int height) {
  engine::Ui& ui = e.ui();
  const engine::Ui::Batch batch(ui);
  for (engine::ObjectRef ref : ui.drawList()) {
    const engine::Object* o = ref.tryGet();
    if (!o || o->find<engine::UiButton>()) continue;  // buttons change their tone
    const auto* img = o->find<engine::UiImage>();
    if (!img || !img->isActiveAndEnabled() || img->color.w < 0.999f) continue;
    const std::string& shape = img->shape;
    if (shape == "round" || shape == "circle" || shape == "lock" || shape == "hand" || shape == "star" ||
        shape.rfind("arrow-", 0) == 0)
      continue;  // leaves corners or holes
    const engine::Rect r = ui.rectOf(*o);
    if (r.min.x <= 0 && r.min.y <= 0 && r.max.x >= static_cast<float>(width) && r.max.y >= static_cast<float>(height))
      return true;
  }
  return false;
}

void UiPainter::paint(engine::Engine& e, int width, int height, double /*dt*/, UiViewport into) {
  if (!ready_) return;
  if (!fontData_.empty() && painted_) {
    // The first frame is out: now the rims (until here outlined text drew its dark copies).
    bakeRims();
    uploadAtlas();
  }
  painted_ = true;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // What ImGui's frame would set up for its background list, with its default style's smoothing.
  if (!shared_) shared_ = std::make_unique<ImDrawListSharedData>();
  ImDrawListSharedData& sd = *shared_;
  const ImGuiStyle style;
  sd.ClipRectFullscreen = ImVec4(0, 0, w, h);
  sd.CurveTessellationTol = style.CurveTessellationTol;
  sd.SetCircleTessellationMaxError(style.CircleTessellationMaxError);
  sd.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
  if (!(fonts_->Flags & ImFontAtlasFlags_NoBakedLines)) sd.InitialFlags |= ImDrawListFlags_AntiAliasedLinesUseTex;
  sd.TexUvWhitePixel = fonts_->TexUvWhitePixel;
  sd.TexUvLines = fonts_->TexUvLines;
  sd.Font = fonts_->Fonts[0];
  sd.FontSize = sd.Font->FontSize;
  if (!list_) list_ = std::make_unique<ImDrawList>(&sd);
  ImDrawList& dl = *list_;
  dl._ResetForNewFrame();
  dl.PushTextureID(fonts_->TexID);
  dl.PushClipRect(ImVec2(0, 0), ImVec2(w, h), false);
  widgets(e, dl, h);
  ads(dl, e.ui(), static_cast<float>(width), h, e.app().platform == engine::PlatformKind::Mobile);
  if (e.app().noticeSeconds > 0 && !e.app().notice.empty()) {
    // The platform's own passing notice, over everything, low in the middle, as a phone's toast.
    const float s = e.ui().scale();
    const ImVec2 mn{w / 2 - 330 * s, h - 170 * s}, mx{w / 2 + 330 * s, h - 100 * s};
    fillRoundRect(dl, mn, mx, IM_COL32(20, 22, 28, 230), 12 * s);
    text(dl, e.app().notice, 20 * s, mn.x, mn.y, mx.x, mx.y, IM_COL32(255, 255, 255, 255), 1);
  }
  dl._PopUnusedDrawCmd();
  ImDrawList* lists[] = {&dl};
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists;
  data.CmdListsCount = dl.CmdBuffer.Size > 0 ? 1 : 0;
  data.TotalVtxCount = dl.VtxBuffer.Size;
  data.TotalIdxCount = dl.IdxBuffer.Size;
  data.DisplayPos = ImVec2(0, 0);
  data.DisplaySize = ImVec2(w, h);
  data.FramebufferScale = ImVec2(1, 1);
  renderer_.draw(data, static_cast<GLuint>(reinterpret_cast<intptr_t>(fonts_->TexID)), fonts_->TexUvWhitePixel.x,
                 fonts_->TexUvWhitePixel.y, width, height, into);
}

}  // namespace render
