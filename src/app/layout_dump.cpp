/*
 * Turns the engine's live UI into a flat list of elements, and that list into JSON. layoutSnapshot
 * walks the UI's draw list, names a kind for what it finds there, and converts rects from device
 * pixels counted from the bottom to logical pixels counted from the top. To these it adds whether
 * a tap lands and how a text sits in its rect, then appends the ads. layoutJson reads the finished
 * snapshot alone, so it needs no engine.
 */
#include "app/layout_dump.h"

#include <cmath>

#include "app/text_fit.h"
#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/screen.h"

namespace app {

namespace {

// Climbs until a parent reference is empty, putting names in front: a Play under Menu under Canvas
// gives "Canvas/Menu/Play". Siblings of one name share a path, so it does not identify an object
// by itself.
std::string pathOf(const engine::Object& o) {
  std::string p = o.name();
  for (engine::Object* a = o.parent().tryGet(); a; a = a->parent().tryGet()) p = a->name() + "/" + p;
  return p;
}

// A stretch from the screen down: every rect on the way fills its parent.
bool stretchedOverScreen(const engine::Object& o) {
  // Starts at the object itself. An ancestor without a UiRect is passed over; one rect of fixed
  // size, or with an offset other than exactly zero, makes the answer false.
  for (const engine::Object* a = &o; a; a = a->parent().tryGet())
    if (const auto* r = a->find<engine::UiRect>(); r && (!r->stretch || r->offset != engine::Vec2{0, 0})) return false;
  return true;
}

// The order decides: an object with a button, an image and a text is a button, and stays one while
// disabled. Null leaves the object out of the snapshot.
const char* kindOf(const engine::Object& o) {
  if (o.find<engine::UiButton>()) return "button";
  if (o.find<engine::UiSlider>()) return "slider";
  if (o.find<engine::UiToggle>()) return "toggle";
  const auto* t = o.find<engine::UiText>();
  const bool says = t && t->isActiveAndEnabled() && !t->text.empty();
  // A wholly transparent image does not count, so an object with such an image and a text of its
  // own is still a label.
  if (const auto* img = o.find<engine::UiImage>(); img && img->isActiveAndEnabled() && img->color.w > 0) {
    const auto* r = o.find<engine::UiRect>();
    // Tested before the text: a stretched backdrop that carries its own text is a panel, and its
    // text is not recorded.
    if ((r && r->stretch) || img->touchTarget) return "panel";
    // A text on a backdrop of its own (a hint, the driver's board) is read as a label.
    return says ? "label" : "image";
  }
  if (says) return "label";
  return nullptr;
}

// The text a label shows, or a button's caption: its own text widget or the first one below it.
const engine::UiText* shownText(const engine::Object& o) {
  // An enabled text of its own ends the search even when it is empty; the children are asked only
  // without one.
  if (const auto* t = o.find<engine::UiText>(); t && t->isActiveAndEnabled()) return t;
  // Depth first, in child order. An inactive child is skipped together with what lies below it.
  for (const engine::ObjectRef& c : o.children())
    if (const engine::Object* child = c.tryGet(); child && child->activeSelf())
      if (const engine::UiText* t = shownText(*child)) return t;
  return nullptr;
}

// Answers for the control's own state; what its groups allow is asked separately in
// layoutSnapshot.
bool interactable(const engine::Object& o) {
  if (const auto* b = o.find<engine::UiButton>()) return b->interactable && b->isActiveAndEnabled();
  if (const auto* s = o.find<engine::UiSlider>()) return s->interactable && s->isActiveAndEnabled();
  if (const auto* t = o.find<engine::UiToggle>()) return t->isActiveAndEnabled();
  return false;
}

}  // namespace

LayoutSnapshot layoutSnapshot(engine::Engine& e) {
  engine::Ui& ui = e.ui();
  const engine::Ui::Batch batch(ui);
  LayoutSnapshot s;
  s.screen = ui.screen();
  const float k = s.screen.ratio;
  const engine::Vec2 px = ui.pixelSize();
  // Device y grows upward, so the top edge is max.y. On a screen 1200 pixels high at ratio 2, a
  // rect from y 1000 to 1100 gets y = (1200 - 1100) / 2 = 50 and h = 50.
  auto logical = [&](const engine::Rect& r, LayoutElement& el) {
    el.x = r.min.x / k;
    el.y = (px.y - r.max.y) / k;
    el.w = r.size().x / k;
    el.h = r.size().y / k;
  };

  // Kept in device pixels for the tap test, and in the order of visibleBanners, because the banner
  // loop below looks them up by index.
  std::vector<engine::Rect> ads;
  adsdk::Screen* screen = adsdk::screen();
  const bool interstitial = screen && screen->interstitialShowing();
  if (screen)
    for (const auto& b : screen->visibleBanners()) ads.push_back(adsdk::bannerRect(b.position, b.size, ui));
  auto underAd = [&](engine::Vec2 p) {
    if (interstitial) return true;
    for (const auto& a : ads)
      if (a.contains(p)) return true;
    return false;
  };

  for (engine::ObjectRef ref : ui.drawList()) {
    const engine::Object& o = ref.get();
    const char* kind = kindOf(o);
    // A group faded out all the way is not seen (the driving panel under a card).
    if (!kind || ui.groupAlpha(o) <= 0) continue;
    const engine::Rect r = ui.rectOf(o);
    if (r.size().x <= 0 || r.size().y <= 0) continue;
    LayoutElement el;
    el.name = pathOf(o);
    el.kind = kind;
    el.object = ref;
    logical(r, el);
    el.fullScreen = stretchedOverScreen(o);
    const bool control = el.kind == "button" || el.kind == "slider" || el.kind == "toggle";
    el.live = control && interactable(o) && ui.groupInteractable(o) && !interstitial;
    // Judged at the centre alone: another control found there, or an ad over that point, makes it
    // false even if the edges are free.
    el.taps = el.live && ui.controlAt(r.center()) == ref && !underAd(r.center());
    if (el.kind == "label" || el.kind == "button")
      if (const engine::UiText* t = shownText(o)) {
        el.hasText = true;
        el.text = t->text;
        // Measured in device pixels, where the renderer draws it.
        const engine::Rect tr = ui.rectOf(t->object());
        el.fits = textFits(t->text, ui.textPixels(*t), tr.size().x, tr.size().y);
        el.em = emOf(ui.textPixels(*t)) / k;
        // The lines as the renderer places them; a text the font cannot measure fills its rect.
        const TextBlock b = textBlock(t->text, ui.textPixels(*t));
        engine::Rect ink = tr;
        // A negative width means the font gave no measure. Otherwise, in a rect from x 100 to 300,
        // a block 80 wide starts at 100, 160 or 220 for left, centre or right. A block larger than
        // its rect is not clipped, so the ink can reach outside it.
        if (b.w >= 0) {
          const float x = t->align == engine::UiText::Align::Left    ? tr.min.x
                          : t->align == engine::UiText::Align::Right ? tr.max.x - b.w
                                                                     : tr.center().x - b.w / 2;
          ink = {{x, tr.center().y - b.h / 2}, {x + b.w, tr.center().y + b.h / 2}};
        }
        // A scratch element, so that the same conversion serves the ink without overwriting the
        // element's own rect.
        LayoutElement drawn;
        logical(ink, drawn);
        el.inkX = drawn.x, el.inkY = drawn.y, el.inkW = drawn.w, el.inkH = drawn.h;
      }
    s.elements.push_back(std::move(el));
  }
  if (screen) {
    const auto banners = screen->visibleBanners();
    for (size_t i = 0; i < banners.size(); ++i) {
      LayoutElement el;
      el.name = "Banner." + banners[i].unitId;
      el.kind = "banner";
      logical(ads[i], el);
      el.taps = !interstitial;
      s.elements.push_back(std::move(el));
    }
    // The card spans the whole screen and comes before its close button, keeping the drawing
    // order.
    if (interstitial) {
      LayoutElement card;
      card.name = "Interstitial";
      card.kind = "interstitial";
      logical({{0, 0}, px}, card);
      card.taps = true;
      card.fullScreen = true;
      s.elements.push_back(card);
      LayoutElement close;
      close.name = "Interstitial.close";
      close.kind = "interstitial";
      logical(adsdk::interstitialCloseRect(ui), close);
      close.taps = true;
      s.elements.push_back(close);
    }
  }
  return s;
}

// The text keys are written only for elements with hasText, so a missing "text" differs from an
// empty one. The live and fullScreen flags stay in the snapshot.
nlohmann::json layoutJson(const LayoutSnapshot& s) {
  using nlohmann::json;
  // Hundredths of a pixel: enough for any check, and the file reads without float noise.
  auto hundredths = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
  json elements = json::array();
  for (const LayoutElement& el : s.elements) {
    json e = {{"name", el.name},
              {"kind", el.kind},
              {"rect", {hundredths(el.x), hundredths(el.y), hundredths(el.w), hundredths(el.h)}},
              {"taps", el.taps}};
    if (el.hasText) {
      e["text"] = el.text, e["fits"] = el.fits, e["em"] = hundredths(el.em);
      e["ink"] = {hundredths(el.inkX), hundredths(el.inkY), hundredths(el.inkW), hundredths(el.inkH)};
    }
    elements.push_back(std::move(e));
  }
  return {{"screen",
           {{"width", s.screen.size.x},
            {"height", s.screen.size.y},
            {"ratio", s.screen.ratio},
            {"touch", s.screen.touch},
            {"safe", {s.screen.safe[0], s.screen.safe[1], s.screen.safe[2], s.screen.safe[3]}}}},
          {"elements", elements}};
}

}  // namespace app
