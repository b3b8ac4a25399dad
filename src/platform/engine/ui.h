// UI widgets as components, and the UI system that lays them out and hit-tests the pointer against them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"

namespace engine {

/// Screen rectangle in pixels, origin bottom-left.
struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool overlaps(const Rect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
  Vec2 center() const { return (min + max) * 0.5f; }
  Vec2 size() const { return max - min; }
};

/// Placement in reference pixels: the anchor is a point of the parent's rect (0..1 on each axis);
/// a stretching rect fills the parent minus the offsets.
class UiRect final : public Behaviour<UiRect> {
 public:
  static void describe(ClassBuilder<UiRect>& c);
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  bool stretch = false;
};

/// A coloured panel or picture; only touch targets take pointer presses.
class UiImage final : public Behaviour<UiImage> {
 public:
  static void describe(ClassBuilder<UiImage>& c);
  Vec4 color{1, 1, 1, 1};
  bool touchTarget = true;
  std::string shape = "rect";  // drawing hint: "rect", "round", "hand", "lock", "arrow-left", ...
};

class UiText final : public Behaviour<UiText> {
 public:
  static void describe(ClassBuilder<UiText>& c);
  std::string text;
  std::string key;  // the string table's key of the text, when it has one: the language decides `text`
  float fontSize = 24;
  Vec4 color{1, 1, 1, 1};
  enum class Align { Left, Center, Right } align = Align::Center;
  bool outline = false;  // a dark rim round the letters, for text over the 3D view
};

class UiButton final : public Behaviour<UiButton> {
 public:
  static void describe(ClassBuilder<UiButton>& c);
  std::vector<Binding> onClick;
  bool interactable = true;
};

class UiSlider final : public Behaviour<UiSlider> {
 public:
  static void describe(ClassBuilder<UiSlider>& c);
  float minValue = 0, maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  enum class Direction { LeftToRight, BottomToTop } direction = Direction::LeftToRight;
  bool interactable = true;
  std::vector<Binding> onChanged;
  std::vector<Binding> onRelease;  // pointer up on the slider
  /// Sets the value within the range, as a drag would, and reports a change.
  void setValue(float v);
};

class UiToggle final : public Behaviour<UiToggle> {
 public:
  static void describe(ClassBuilder<UiToggle>& c);
  bool isOn = false;
  std::vector<Binding> onChanged;
};

/// Calls its bindings when the pointer enters or leaves the object's rect.
class UiPointerEvents final : public Behaviour<UiPointerEvents> {
 public:
  static void describe(ClassBuilder<UiPointerEvents>& c);
  std::vector<Binding> onEnter, onLeave;
  bool inside = false;
};

/// Fades and locks a branch of widgets at once: everything below it (itself included) is drawn at
/// `alpha` and, while `interactable` is off, takes no presses (a driving panel under a pause card).
class UiGroup final : public Behaviour<UiGroup> {
 public:
  static void describe(ClassBuilder<UiGroup>& c);
  float alpha = 1;
  bool interactable = true;
};

/// Places its children in a grid: `columns` cells a row, filled from the top-left, the block centred in
/// the grid's rect; each child keeps its own size, centred in its cell. Sizes in reference units.
class UiGrid final : public Behaviour<UiGrid> {
 public:
  static void describe(ClassBuilder<UiGrid>& c);
  int columns = 5;
  Vec2 cell{100, 100};
  Vec2 spacing{10, 10};
};

class Engine;

/// Mirrors the widgets below `root` left for right, as they are laid out: anchors, pivots and offsets
/// across the middle of their parents, text alignment, and left and right arrows. Twice is the original.
void mirrorHorizontally(Object& root);
/// Mirrors one widget as above, the object itself (its rect in its parent, its text, its arrow) but
/// not what lies below it.
void mirrorOne(Object& o);

/// The screen the UI lays out for. Sizes are logical (CSS) pixels; `ratio` device pixels per logical one.
struct ScreenInfo {
  Vec2 size{1280, 720};
  float ratio = 1;
  bool touch = false;            // touch is the main pointer
  float safe[4] = {0, 0, 0, 0};  // left, top, right, bottom insets (notch, rounded corners, system bars)
};

/// Lays widgets out for the screen and hands pointer input to them. Rects are in device pixels with the
/// origin at the bottom-left, the space the renderer and the pointer use.
class Ui {
  // One rect query (or a batch of them): the keep-clear rects, the scale, the rects already moved clear
  // of them and, by parent, the rects placed side by side and the move they take as one block.
  struct Placing {
    std::vector<Rect> keep;
    float scale = 1;
    std::vector<std::pair<const Object*, Rect>> done;
    struct Block {
      const Object* parent;
      std::vector<std::pair<const Object*, Rect>> rects;
      std::optional<Vec2> move;
    };
    std::vector<Block> blocks;
  };

 public:
  explicit Ui(Engine& e) : engine_(e) {}
  /// Layout reference: 1280 × 720 units fitted into the safe area, so a layout made for that shape fits any.
  static constexpr Vec2 kReference{1280, 720};
  /// The smallest side of a tap target on a touch screen, in logical pixels.
  static constexpr float kMinTouchTarget = 48;
  /// The smallest text on a touch screen, in logical pixels of the font's full height (ascent to
  /// descent, the size the renderer draws at): 13, an 11 px em in the game's font, the smallest size
  /// of either phone system's own type scale (11 pt, 11 sp).
  static constexpr float kMinTouchText = 13;

  /// Sets the screen; every rect follows at once (rects are computed from it when asked). While a run
  /// plays back (the input locked) the layout keeps the run's own screen: what the front-end reports is
  /// then the window alone, and only the playback's screen events move the layout.
  void setScreen(const ScreenInfo& s);
  /// The screen of the window the UI is drawn into, as its front-end last reported it: the layout's own
  /// but while a run recorded on another plays back.
  const ScreenInfo& window() const { return window_; }
  /// Lays the UI out for the window again (the playback is over).
  void followWindow() { setScreen(window_); }
  /// Where the layout is drawn in a window of `windowPx` device pixels: scaled by `scale` and moved by
  /// `offset` (device pixels, bottom-left origin), the layout's screen fitted into the window's middle.
  /// Scale 1, no offset when the window is the layout's screen.
  struct Fit {
    float scale = 1;
    Vec2 offset{0, 0};
  };
  Fit fitIn(Vec2 windowPx) const;
  /// A point of the window (device pixels) in the layout's device pixels.
  Vec2 fromWindow(Vec2 p) const;
  /// Sets the size in device pixels only, keeping the ratio, touch and safe area (window resize).
  void setPixelSize(Vec2 px);
  const ScreenInfo& screen() const { return screen_; }
  /// The screen in device pixels.
  Vec2 pixelSize() const { return screen_.size * screen_.ratio; }
  /// The safe area in device pixels.
  Rect safeRect() const;
  /// What is drawn over the UI by others (the ads' banners), in device pixels: the layout keeps clear of
  /// it. Each rect placed from the screen down (a rect whose parents all stretch) that would come within
  /// the gap of one moves the least way, along one axis or both, that takes it clear while it stays in
  /// the safe area; its children go with it.
  using KeepClear = std::function<std::vector<Rect>()>;
  void setKeepClear(KeepClear f) { keepClear_ = std::move(f); }
  const KeepClear& keepClearFunction() const { return keepClear_; }
  /// The gap, in logical pixels, kept between a widget and what the layout keeps clear of.
  static constexpr float kClearGap = 8;
  /// The keep-clear rects grown by the gap, device pixels.
  const std::vector<Rect>& keepClearRects() const;
  /// What the keep-clear source gives now, before the gap around each rect.
  std::vector<Rect> keepClearSource() const { return keepClear_ ? keepClear_() : std::vector<Rect>{}; }
  /// Device pixels per reference unit: the reference fitted into the safe area.
  float scale() const;
  /// How much taller than their size texts are drawn (the player's text size: 1 normal).
  float textScale = 1;
  /// The pixel size `t` draws at: its size through the screen's scale and the text size; on a touch
  /// screen never under the smallest readable size, which the large text size raises too.
  float textPixels(const UiText& t) const;
  /// Bumped on every screen change, for components that arrange themselves by the screen's shape.
  uint64_t screenVersion() const { return version_; }

  /// The object's rect on the screen (through its parents' rects).
  Rect rectOf(const Object& o) const;
  /// While one lives, rect queries share their work (what moves clear of the ads is worked out once):
  /// for a pass over many widgets in which the UI does not change (drawing, a hit test, a dump).
  class Batch {
   public:
    explicit Batch(const Ui& ui);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    const Ui& ui_;
    Placing placing_;
    Placing* outer_;
  };
  /// Active widget objects in drawing order (later ones on top).
  std::vector<ObjectRef> drawList() const;

  /// Pointer events of this frame: presses, drags and releases of buttons, sliders and toggles. Each
  /// pointer (the mouse, every finger) holds its own control from its press to its release.
  void processPointer(const Input& input);
  /// Lets go of every held control without a click (the game lost the screen to something over it).
  void cancelPointers() { pressed_.clear(); }
  /// Whether some pointer holds the control on `o` pressed.
  bool pressed(const Object& o) const;

  /// The control a press at `p` (device pixels) would reach, or an empty handle.
  ObjectRef controlAt(Vec2 p) const;
  /// Turns whatever hides `obj` (a page of a paged list) so it shows, as a player would page to it.
  /// True when it is shown afterwards.
  bool reveal(ObjectRef obj);
  /// Clicks the control on `obj` as a player would. False when it is inactive or not a touch target.
  bool click(ObjectRef obj);
  /// Buttons and toggles pressed so far; the sound output plays `clickSound` for each new one.
  uint64_t clicks() const { return clicks_; }
  std::string clickSound;  // a clip name, set by the content; empty: presses are silent
  /// Drags the slider on `obj` to `value`. False when it cannot be touched.
  bool dragSlider(ObjectRef obj, float value);
  /// Lets go of the slider on `obj`.
  bool releaseSlider(ObjectRef obj);

  /// The product of the alphas of the groups over `o`, and whether every one of them takes presses.
  float groupAlpha(const Object& o) const;
  bool groupInteractable(const Object& o) const;

  /// The topmost touch target at `p` (device pixels), as a tap there would find it; empty when none.
  ObjectRef hitTest(const Vec2& p) const { return hit(p); }

  /// Runs a binding (a fault ends it and is logged).
  void run(const Binding& b);

 private:
  bool clickNow(ObjectRef obj, bool told);
  bool releaseNow(ObjectRef obj, bool told);
  bool touchable(const Object& o) const;
  Rect rectIn(const Object& o, Placing& pl, bool* placedAbove) const;
  Rect clearOfAds(const Object& o, const Rect& placed, const Rect& parent, Placing& pl) const;
  Rect placeIn(const Object& o, const UiRect& r, const Rect& parent, float scale) const;
  ObjectRef hit(const Vec2& p) const;
  void setSliderFromPointer(UiSlider& s, const Vec2& p);
  Engine& engine_;
  std::map<int, ObjectRef> pressed_;  // by pointer id
  ScreenInfo screen_, window_;
  uint64_t version_ = 0;
  uint64_t clicks_ = 0;
  KeepClear keepClear_;
  // The keep-clear rects last asked for, on the screen they were asked on, and grown by the gap.
  mutable uint64_t areaVersion_ = ~uint64_t{0};
  mutable std::vector<Rect> areaClear_, grown_;
  mutable Placing* batch_ = nullptr;
};

}  // namespace engine
