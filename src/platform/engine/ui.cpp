#include "platform/engine/ui.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <optional>
#include "platform/engine/input_journal.h"

#include "platform/engine/engine.h"

namespace engine {

void UiRect::describe(ClassBuilder<UiRect>& c) {
  c.name("RectTransform");
  c.value("anchor", &UiRect::anchor);
  c.value("pivot", &UiRect::pivot);
  c.value("offset", &UiRect::offset);
  c.value("size", &UiRect::size);
  c.value("stretch", &UiRect::stretch);
}
void UiImage::describe(ClassBuilder<UiImage>& c) {
  c.name("Image");
  c.value("color", &UiImage::color);
  c.value("touchTarget", &UiImage::touchTarget);
  c.value("shape", &UiImage::shape);
}
void UiText::describe(ClassBuilder<UiText>& c) {
  c.name("Text");
  c.value("text", &UiText::text);
  c.value("key", &UiText::key, [](UiText& t) { t.text = t.engine().strings().text(t.key); });
  c.value("outline", &UiText::outline);
  c.value("fontSize", &UiText::fontSize);
  c.value("color", &UiText::color);
  c.choice("align", &UiText::align, {"left", "center", "right"});
}
void mirrorHorizontally(Object& root) {
  for (ObjectRef c : root.children()) {
    Object* o = c.tryGet();
    if (!o) continue;
    mirrorOne(*o);
    mirrorHorizontally(*o);
  }
}

void mirrorOne(Object& one) {
  Object* o = &one;
  if (auto* r = o->find<UiRect>(); r && !r->stretch) {
    r->anchor.x = 1 - r->anchor.x;
    r->pivot.x = 1 - r->pivot.x;
    r->offset.x = -r->offset.x;
  }
  if (auto* t = o->find<UiText>())
    t->align = t->align == UiText::Align::Left    ? UiText::Align::Right
               : t->align == UiText::Align::Right ? UiText::Align::Left
                                                  : t->align;
  if (auto* img = o->find<UiImage>())
    img->shape = img->shape == "arrow-left" ? "arrow-right" : img->shape == "arrow-right" ? "arrow-left" : img->shape;
}

void UiButton::describe(ClassBuilder<UiButton>& c) {
  c.name("Button");
  c.value("interactable", &UiButton::interactable);
  c.event("onClick", &UiButton::onClick);
}
void UiSlider::describe(ClassBuilder<UiSlider>& c) {
  c.name("Slider");
  c.value("value", &UiSlider::value);
  c.value("minValue", &UiSlider::minValue);
  c.value("maxValue", &UiSlider::maxValue);
  c.value("wholeNumbers", &UiSlider::wholeNumbers);
  c.value("interactable", &UiSlider::interactable);
  c.choice("direction", &UiSlider::direction, {"left-to-right", "bottom-to-top"});
  c.event("onChanged", &UiSlider::onChanged);
  c.event("onRelease", &UiSlider::onRelease);
}
void UiToggle::describe(ClassBuilder<UiToggle>& c) {
  c.name("Toggle");
  c.value("isOn", &UiToggle::isOn);
  c.event("onChanged", &UiToggle::onChanged);
}
void UiPointerEvents::describe(ClassBuilder<UiPointerEvents>& c) {
  c.name("EventTrigger");
  c.event("onEnter", &UiPointerEvents::onEnter);
  c.event("onLeave", &UiPointerEvents::onLeave);
}
void UiGroup::describe(ClassBuilder<UiGroup>& c) {
  c.name("CanvasGroup");
  c.value("alpha", &UiGroup::alpha);
  c.value("interactable", &UiGroup::interactable);
}
void UiGrid::describe(ClassBuilder<UiGrid>& c) {
  c.name("GridLayout");
  c.value("columns", &UiGrid::columns);
  c.value("cell", &UiGrid::cell);
  c.value("spacing", &UiGrid::spacing);
}

void UiSlider::setValue(float v) {
  // Ordering the bounds first keeps std::clamp defined when minValue is larger than maxValue.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  // Handlers run only on a real change. With wholeNumbers, dragging from 3.1 to 3.4 rounds to 3
  // both times and calls nothing the second time.
  if (v == value) return;
  value = v;
  for (auto& b : onChanged) engine().ui().run(b);
}

void Ui::setScreen(const ScreenInfo& s) {
  ScreenInfo n = s;
  n.ratio = s.ratio > 0 ? s.ratio : 1;
  n.size = {std::max(1.0f, s.size.x), std::max(1.0f, s.size.y)};
  for (float& inset : n.safe) inset = std::max(0.0f, inset);
  const Input& in = engine_.input();
  if (!in.playbackFeeding()) window_ = n;
  if (in.locked()) return;  // the window changed under a playback: the run's layout stands
  const bool same = n.size == screen_.size && n.ratio == screen_.ratio && n.touch == screen_.touch &&
                    std::equal(n.safe, n.safe + 4, screen_.safe);
  if (same) return;  // front-ends report the screen every frame
  screen_ = n;
  if (engine_.input().journal) engine_.input().journal->screen(n);
  ++version_;
}

Ui::Fit Ui::fitIn(Vec2 windowPx) const {
  const Vec2 px = pixelSize();
  // Within a pixel: the window's size in logical pixels times its ratio rounds.
  if (std::abs(px.x - windowPx.x) < 1 && std::abs(px.y - windowPx.y) < 1) return {};
  Fit f;
  f.scale = std::min(windowPx.x / px.x, windowPx.y / px.y);
  f.offset = (windowPx - px * f.scale) * 0.5f;
  return f;
}

Vec2 Ui::fromWindow(Vec2 p) const {
  const Fit f = fitIn(window_.size * window_.ratio);
  return (p - f.offset) / f.scale;
}

// Takes physical pixels and divides by the current ratio, because the stored size is in
// ratio-independent units. Set the ratio first if both change.
void Ui::setPixelSize(Vec2 px) {
  ScreenInfo s = screen_;
  s.size = px / screen_.ratio;
  setScreen(s);
}

Rect Ui::safeRect() const {
  const float k = screen_.ratio;
  const Vec2 px = pixelSize();
  // Insets are given top-down (left, top, right, bottom); rects run bottom-up.
  Rect r{{screen_.safe[0] * k, screen_.safe[3] * k}, {px.x - screen_.safe[2] * k, px.y - screen_.safe[1] * k}};
  // Insets wider than the screen would turn the rectangle inside out; it collapses to a zero-width
  // line at the middle instead. The next line does the same for height.
  if (r.max.x < r.min.x) r.min.x = r.max.x = px.x / 2;
  if (r.max.y < r.min.y) r.min.y = r.max.y = px.y / 2;
  return r;
}

namespace {
float fitScale(const Rect& r) {
  const Vec2 s = r.size();
  return std::min(s.x / Ui::kReference.x, s.y / Ui::kReference.y);
}
bool sameRects(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Rect& x, const Rect& y) {
           return x.min == y.min && x.max == y.max;
         });
}
}  // namespace

const std::vector<Rect>& Ui::keepClearRects() const {
  std::vector<Rect> clear = keepClear_ ? keepClear_() : std::vector<Rect>{};
  if (areaVersion_ == version_ && sameRects(clear, areaClear_)) return grown_;
  areaVersion_ = version_;
  areaClear_ = std::move(clear);
  grown_.clear();
  const float gap = kClearGap * screen_.ratio;
  for (const Rect& c : areaClear_) grown_.push_back({c.min - Vec2{gap, gap}, c.max + Vec2{gap, gap}});
  return grown_;
}

float Ui::scale() const { return std::max(1e-3f, fitScale(safeRect())); }

float Ui::textPixels(const UiText& t) const {
  const float drawn = t.fontSize * scale() * textScale;
  if (!screen_.touch) return drawn;
  const float least = kMinTouchText * screen_.ratio;
  return std::max(drawn, least * std::max(1.0f, textScale));
}

namespace {
// Rectangles that do not overlap give an empty result, never a negative size: x ranges 0 to 10 and
// 20 to 30 give 20 to 20.
Rect intersect(const Rect& a, const Rect& b) {
  Rect r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
         {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
  if (r.max.x < r.min.x) r.max.x = r.min.x;
  if (r.max.y < r.min.y) r.max.y = r.min.y;
  return r;
}
bool takesTaps(const Object& o) {
  const UiImage* img = o.find<UiImage>();
  return img && img->touchTarget && (o.find<UiButton>() || o.find<UiSlider>() || o.find<UiToggle>());
}
}  // namespace

namespace {
bool within(const Rect& m, const Rect& area) {
  return m.min.x >= area.min.x - 0.01f && m.min.y >= area.min.y - 0.01f && m.max.x <= area.max.x + 0.01f &&
         m.max.y <= area.max.y + 0.01f;
}
Rect moved(const Rect& r, Vec2 d) { return {r.min + d, r.max + d}; }
Rect grownBy(const Rect& r, float g) { return {r.min - Vec2{g, g}, r.max + Vec2{g, g}}; }

// The smallest move (along one axis or both) that takes `r` clear of every rect of `keep` and leaves it
// inside `area` ({0, 0} when it is clear already); none when no such move exists.
std::optional<Vec2> clearingMove(const Rect& r, const std::vector<Rect>& keep, const Rect& area) {
  auto clear = [&](Vec2 d) {
    const Rect m = moved(r, d);
    return within(m, area) && std::none_of(keep.begin(), keep.end(), [&](const Rect& k) { return k.overlaps(m); });
  };
  if (clear({0, 0})) return Vec2{0, 0};
  // The same widgets ask the same question frame after frame while nothing moves: the last answers
  // are kept with what they were worked out from.
  struct Kept {
    Rect r, area;
    std::vector<Rect> keep;
    std::optional<Vec2> move;
    bool used = false;
  };
  thread_local std::array<Kept, 8> kept;
  thread_local size_t nextKept = 0;
  auto same = [](const Rect& a, const Rect& b) { return a.min == b.min && a.max == b.max; };
  for (const Kept& k : kept)
    if (k.used && same(k.r, r) && same(k.area, area) && k.keep.size() == keep.size() &&
        std::equal(keep.begin(), keep.end(), k.keep.begin(), same))
      return k.move;
  Kept& slot = kept[nextKept];
  nextKept = (nextKept + 1) % kept.size();
  slot.r = r;
  slot.area = area;
  slot.keep.assign(keep.begin(), keep.end());
  slot.move = std::nullopt;
  slot.used = true;
  // Asked several times a frame: the lists keep their room from one call to the next.
  struct Try {
    float length;
    size_t order;
    Vec2 d;
  };
  thread_local std::vector<float> dx, dy;
  thread_local std::vector<Try> tries;
  dx.assign(1, 0.0f);
  dy.assign(1, 0.0f);
  for (const Rect& k : keep) {
    dx.push_back(k.min.x - r.max.x);
    dx.push_back(k.max.x - r.min.x);
    dy.push_back(k.min.y - r.max.y);
    dy.push_back(k.max.y - r.min.y);
  }
  // The shortest clear move, the first of equally short ones in the order of the walk over dx, then dy:
  // the moves are tried shortest first, so the first clear one ends the search.
  tries.clear();
  for (float x : dx)
    for (float y : dy) tries.push_back({std::abs(x) + std::abs(y), tries.size(), {x, y}});
  std::sort(tries.begin(), tries.end(), [](const Try& a, const Try& b) {
    return a.length < b.length || (a.length == b.length && a.order < b.order);
  });
  for (const Try& t : tries)
    if (clear(t.d)) return slot.move = t.d;
  return std::nullopt;
}
}  // namespace

Rect Ui::rectOf(const Object& o) const {
  if (batch_) return rectIn(o, *batch_, nullptr);
  Placing p{keepClearRects(), scale(), {}, {}};
  return rectIn(o, p, nullptr);
}

Ui::Batch::Batch(const Ui& ui) : ui_(ui), placing_{ui.keepClearRects(), ui.scale(), {}, {}}, outer_(ui.batch_) {
  if (!outer_) ui_.batch_ = &placing_;
}

Ui::Batch::~Batch() {
  if (!outer_) ui_.batch_ = nullptr;
}

Rect Ui::rectIn(const Object& o, Placing& pl, bool* placedAbove) const {
  Rect parent{{0, 0}, pixelSize()};
  bool inPlaced = false;
  if (Object* p = o.parent().tryGet(); p && p->find<UiRect>()) parent = rectIn(*p, pl, &inPlaced);
  const UiRect* r = o.find<UiRect>();
  if (!r) {
    if (placedAbove) *placedAbove = inPlaced;
    return parent;
  }
  const float s = pl.scale;
  // Backdrops stretch over the whole parent, under notches and ads too; what is placed stays in the
  // safe area and out of the way of the ads.
  if (r->stretch) {
    if (placedAbove) *placedAbove = inPlaced;
    return {parent.min + r->offset * s, parent.max - r->offset * s};
  }
  if (placedAbove) *placedAbove = true;
  const Rect placed = placeIn(o, *r, parent, s);
  // The first placed rect from the screen down moves clear of the ads (its children go with it).
  if (inPlaced || pl.keep.empty()) return placed;
  return clearOfAds(o, placed, parent, pl);
}

Rect Ui::clearOfAds(const Object& o, const Rect& placed, const Rect& parent, Placing& pl) const {
  for (const auto& [done, rect] : pl.done)
    if (done == &o) return rect;
  const Rect area = intersect(parent, safeRect());
  // The rects placed beside it under the same parent, itself among them, as they were placed, and the
  // move they take as one block (worked out once a parent).
  const Object* p = o.parent().tryGet();
  size_t at = 0;
  while (at < pl.blocks.size() && (!p || pl.blocks[at].parent != p)) ++at;
  if (at == pl.blocks.size()) {
    Placing::Block b{p, {}, std::nullopt};
    if (p)
      for (const ObjectRef& c : p->children())
        if (const Object* sib = c.tryGet(); sib && sib->activeSelf())
          if (const UiRect* sr = sib->find<UiRect>(); sr && !sr->stretch)
            b.rects.emplace_back(sib, sib == &o ? placed : placeIn(*sib, *sr, parent, pl.scale));
    if (b.rects.empty()) b.rects.emplace_back(&o, placed);
    Rect all = b.rects.front().second;
    for (const auto& [sib, rect] : b.rects) all = {glm::min(all.min, rect.min), glm::max(all.max, rect.max)};
    b.move = clearingMove(all, pl.keep, area);
    pl.blocks.push_back(std::move(b));
  }
  const std::optional<Vec2> blockMove = pl.blocks[at].move;
  Rect result = placed;
  if (const std::optional<Vec2>& d = blockMove) {
    // A panel's card and everything on it move together.
    result = moved(placed, *d);
  } else if (const std::optional<Vec2> d = clearingMove(placed, pl.keep, area)) {
    // Spread over the screen (a driving panel): each moves on its own, and a control that moves keeps
    // clear of the controls beside it, those before it where they went, the later ones where placed.
    Vec2 use = *d;
    if (use != Vec2{0, 0} && takesTaps(o)) {
      std::vector<Rect> around = pl.keep;
      const float gap = kClearGap * screen_.ratio;
      // Copied: working out a sibling below may add blocks.
      const std::vector<std::pair<const Object*, Rect>> block = pl.blocks[at].rects;
      bool before = true;
      for (const auto& [sib, rect] : block) {
        if (sib == &o) {
          before = false;
          continue;
        }
        if (!takesTaps(*sib)) continue;
        around.push_back(grownBy(before ? clearOfAds(*sib, rect, parent, pl) : rect, gap));
      }
      if (const std::optional<Vec2> apart = clearingMove(placed, around, area)) use = *apart;
    }
    result = moved(placed, use);
  }
  pl.done.emplace_back(&o, result);
  return result;
}

Rect Ui::placeIn(const Object& o, const UiRect& rr, const Rect& parent, float s) const {
  const UiRect* r = &rr;
  const Rect area = intersect(parent, safeRect());
  Vec2 at = area.min + area.size() * r->anchor + r->offset * s;
  Vec2 size = r->size * s;
  if (const Object* p = o.parent().tryGet(); p && p->find<UiGrid>()) {
    // A grid's cells fill rows from the top-left, the block centred in the grid's rect; each child
    // sits centred in its cell.
    const UiGrid& g = *p->find<UiGrid>();
    const long long cols = std::max(1, g.columns);
    const long long n = static_cast<long long>(p->childCount());
    const long long rows = (n + cols - 1) / cols;
    long long i = 0;
    while (i < n && p->child(i).tryGet() != &o) ++i;
    const Vec2 step = (g.cell + g.spacing) * s;
    const Vec2 block{static_cast<float>(cols) * step.x - g.spacing.x * s,
                     static_cast<float>(rows) * step.y - g.spacing.y * s};
    const Vec2 topLeft{parent.center().x - block.x / 2, parent.center().y + block.y / 2};
    const long long column = i % cols, row = i / cols;
    at = {topLeft.x + (static_cast<float>(column) + 0.5f) * step.x - g.spacing.x * s / 2,
          topLeft.y - (static_cast<float>(row) + 0.5f) * step.y + g.spacing.y * s / 2};
    at += r->offset * s;
    const Vec2 min = at - size * 0.5f;
    return {min, min + size};
  }
  Vec2 min = at - size * r->pivot;
  if (screen_.touch && takesTaps(o)) {
    // A thumb-sized target grows round its place, then moves back inside the area it was placed in,
    // so it never reaches under what the layout keeps clear of.
    const float least = kMinTouchTarget * screen_.ratio;
    const Vec2 grown{std::max(size.x, least), std::max(size.y, least)};
    min -= (grown - size) * r->pivot;
    size = grown;
    for (int axis = 0; axis < 2; ++axis) {
      if (size[axis] > area.size()[axis]) continue;
      min[axis] = std::clamp(min[axis], area.min[axis], area.max[axis] - size[axis]);
    }
  }
  return {min, min + size};
}

// Walks depth first with parents before children and siblings in order; pushing in reverse makes
// the first sibling pop first. An inactive object drops its whole subtree, while one without a
// UiRect is left out but its children are still visited.
std::vector<ObjectRef> Ui::drawList() const {
  std::vector<ObjectRef> out;
  std::vector<ObjectRef> stack;
  auto roots = engine_.roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    ObjectRef r = stack.back();
    stack.pop_back();
    Object* o = r.tryGet();
    if (!o || !o->activeInHierarchy()) continue;
    if (o->find<UiRect>()) out.push_back(r);
    const auto& ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

bool Ui::touchable(const Object& o) const {
  if (!o.activeInHierarchy()) return false;
  const UiImage* img = o.find<UiImage>();
  return img && img->touchTarget && img->isActiveAndEnabled() && groupInteractable(o);
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. Disabled groups are ignored, and the object's
// own group counts.
float Ui::groupAlpha(const Object& o) const {
  float a = 1;
  for (const Object* p = &o; p; p = p->parent().tryGet())
    if (const UiGroup* g = p->find<UiGroup>(); g && g->isActiveAndEnabled()) a *= g->alpha;
  return a;
}

bool Ui::groupInteractable(const Object& o) const {
  for (const Object* p = &o; p; p = p->parent().tryGet())
    if (const UiGroup* g = p->find<UiGroup>(); g && g->isActiveAndEnabled() && !g->interactable) return false;
  return true;
}

namespace {
// The control a touch target belongs to: itself or its nearest ancestor with a control.
Object* controlOf(Object* o) {
  for (; o; o = o->parent().tryGet())
    if (o->find<UiButton>() || o->find<UiSlider>() || o->find<UiToggle>()) return o;
  return nullptr;
}
}  // namespace

ObjectRef Ui::hit(const Vec2& p) const {
  const Batch batch(*this);
  ObjectRef top;
  for (ObjectRef r : drawList()) {
    Object& o = r.get();
    if (touchable(o) && rectOf(o).contains(p)) top = r;
  }
  return top;
}

void Ui::setSliderFromPointer(UiSlider& s, const Vec2& p) {
  const Rect r = rectOf(s.object());
  // The divisor is at least 1, so an empty rectangle cannot divide by zero. For a left-to-right
  // slider from x 100 to 300, a pointer at 250 gives 0.75, which on a 0 to 10 range is 7.5.
  float t = s.direction == UiSlider::Direction::LeftToRight ? (p.x - r.min.x) / std::max(1.0f, r.size().x)
                                                            : (p.y - r.min.y) / std::max(1.0f, r.size().y);
  t = std::clamp(t, 0.0f, 1.0f);
  s.setValue(s.minValue + t * (s.maxValue - s.minValue));
}

void Ui::processPointer(const Input& input) {
  for (const auto& ev : input.pointerEvents()) {
    switch (ev.kind) {
      case Input::PointerEvent::Kind::Down: {
        Object* target = hit(ev.position).tryGet();
        Object* ctl = controlOf(target);
        if (!ctl) {
          pressed_.erase(ev.pointer);
          break;
        }
        pressed_[ev.pointer] = ctl->ref();
        if (auto* s = ctl->find<UiSlider>(); s && s->interactable)
          engine_.guard(s, "drag", [&] { setSliderFromPointer(*s, ev.position); });
        break;
      }
      case Input::PointerEvent::Kind::Move: {
        auto it = pressed_.find(ev.pointer);
        if (it == pressed_.end()) break;
        if (Object* ctl = it->second.tryGet())
          if (auto* s = ctl->find<UiSlider>();
              s && s->interactable && ctl->activeInHierarchy() && groupInteractable(*ctl))
            engine_.guard(s, "drag", [&] { setSliderFromPointer(*s, ev.position); });
        break;
      }
      case Input::PointerEvent::Kind::Up: {
        auto it = pressed_.find(ev.pointer);
        if (it == pressed_.end()) break;
        Object* ctl = it->second.tryGet();
        pressed_.erase(it);
        if (!ctl || !ctl->activeInHierarchy()) break;
        if (ctl->find<UiSlider>()) {
          releaseNow(ctl->ref(), false);
        } else if (controlOf(hit(ev.position).tryGet()) == ctl) {
          clickNow(ctl->ref(), false);
        }
        break;
      }
    }
  }
  // Enter and leave follow the pointer over the rects that listen for them.
  const Vec2 p = input.mousePosition();
  // One layout for all of them until a binding runs: it may change the UI, so the next one lays out afresh.
  std::optional<Batch> batch;
  for (auto* pe : engine_.liveComponents<UiPointerEvents>()) {
    if (!batch) batch.emplace(*this);
    const bool in = rectOf(pe->object()).contains(p);
    if (in == pe->inside) continue;
    batch.reset();  // let go before the bindings change the UI
    pe->inside = in;
    ComponentId id = pe->id();
    for (const Binding& b : in ? pe->onEnter : pe->onLeave) {
      run(b);
      if (!id.tryGet()) break;
    }
  }
}

bool Ui::pressed(const Object& o) const {
  for (const auto& [pointer, ref] : pressed_)
    if (ref.tryGet() == &o) return true;
  return false;
}

ObjectRef Ui::controlAt(Vec2 p) const {
  Object* c = controlOf(hit(p).tryGet());
  return c ? c->ref() : ObjectRef{};
}

// Climbs from the parent and asks the components of each ancestor to show the original object, at
// most one success per ancestor, until it is active. Returns whether it ended up active.
bool Ui::reveal(ObjectRef ref) {
  Object* o = ref.tryGet();
  if (!o) return false;
  for (Object* a = o->parent().tryGet(); a && !o->activeInHierarchy(); a = a->parent().tryGet())
    for (const auto& c : a->components())
      if (c->isActiveAndEnabled() && c->revealChild(*o)) break;
  return o->activeInHierarchy();
}

bool Ui::click(ObjectRef ref) { return clickNow(ref, true); }
bool Ui::releaseSlider(ObjectRef ref) { return releaseNow(ref, true); }

// A press the pointer made is in the journal as the pointer's events; one asked for by name is its own.
bool Ui::clickNow(ObjectRef ref, bool told) {
  // A press asked for by name while a run plays back would change the run: held back like a tap.
  if (told && engine_.input().locked()) return false;
  Object* o = ref.tryGet();
  if (!o) return false;
  // The press lands on the object's own touch target or on one of its children's.
  bool target = touchable(*o);
  for (size_t i = 0; !target && i < o->childCount(); ++i)
    if (Object* c = o->child(static_cast<long long>(i)).tryGet()) target = touchable(*c);
  if (!o->activeInHierarchy() || !target) return false;
  if (auto* b = o->find<UiButton>(); b && b->interactable && b->isActiveAndEnabled()) {
    if (told && engine_.input().journal) engine_.input().journal->click(*o);
    ++clicks_;
    std::vector<Binding> calls = b->onClick;  // a handler may destroy the button
    for (const Binding& bind : calls) run(bind);
    return true;
  }
  if (auto* t = o->find<UiToggle>(); t && t->isActiveAndEnabled()) {
    if (told && engine_.input().journal) engine_.input().journal->click(*o);
    ++clicks_;
    t->isOn = !t->isOn;
    std::vector<Binding> calls = t->onChanged;
    for (const Binding& bind : calls) run(bind);
    return true;
  }
  return false;
}

bool Ui::dragSlider(ObjectRef ref, float value) {
  if (engine_.input().locked()) return false;
  Object* o = ref.tryGet();
  if (!o || !o->activeInHierarchy() || !groupInteractable(*o)) return false;
  auto* s = o->find<UiSlider>();
  if (!s || !s->interactable || !s->isActiveAndEnabled()) return false;
  if (engine_.input().journal) engine_.input().journal->drag(*o, value);
  engine_.guard(s, "drag", [&] { s->setValue(value); });
  return true;
}

bool Ui::releaseNow(ObjectRef ref, bool told) {
  if (told && engine_.input().locked()) return false;
  Object* o = ref.tryGet();
  if (!o || !o->activeInHierarchy()) return false;
  auto* s = o->find<UiSlider>();
  if (!s || !s->isActiveAndEnabled()) return false;
  if (told && engine_.input().journal) engine_.input().journal->release(*o);
  std::vector<Binding> calls = s->onRelease;
  for (const Binding& b : calls) run(b);
  return true;
}

// Looks the target up at call time, so a binding that outlives its component is logged as a fault
// instead of being called.
void Ui::run(const Binding& b) {
  Component* c = b.target.tryGet();
  if (!c) {
    engine_.logFault(nullptr, b.op, "the control's target is gone");
    return;
  }
  engine_.guard(c, b.op, [&] { c->call(b.op, b.args); });
}

}  // namespace engine
