// What a front-end shows and plays each frame: the 3D view, the UI and the sound, with the lightning
// that ties thunder to the flash. The desktop window and the browser page both drive one of these.
#pragma once

#include <memory>

#include "platform/audio/sound_output.h"
#include "platform/engine/engine.h"
#include "platform/render/lightning.h"
#include "platform/render/multisample_target.h"
#include "platform/render/render_scale.h"
#include "platform/render/scaled_view.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_painter.h"

namespace render {

class FrameOutput {
 public:
  /// Makes the renderer, the UI painter and the sound output (not opened yet). With
  /// `compileNow` the 3D shaders compile here; otherwise when a camera first looks. A painter whose
  /// fonts were prepared beforehand (UiPainter::prepareFonts) is used instead of a new one.
  void create(engine::Engine& e, bool compileNow, std::unique_ptr<UiPainter> prepared = nullptr);
  /// Drops the renderer and the UI painter without touching the sound (the graphics context was lost).
  void dropGraphics();
  /// Makes the renderer and the UI painter again in the current context, as create does.
  void makeGraphics(engine::Engine& e, bool compileNow, std::unique_ptr<UiPainter> prepared = nullptr);
  /// Opens the sound device (it takes milliseconds, so a front-end may do it after the first frame).
  void openSound(engine::Engine& e);
  /// Advances the lightning and the sound by this frame.
  void tick(engine::Engine& e);
  /// Draws the frame into the window's framebuffer: the 3D view at the render scale, the UI at full
  /// resolution over it. With `skipCoveredView` no 3D view is drawn under an opaque full-screen panel.
  void draw(engine::Engine& e, int width, int height, bool skipCoveredView);
  /// The length in seconds of the frame last drawn, as the front-end saw it shown: an adapting render
  /// scale follows it (frames without a 3D view say nothing about its cost and are left out).
  void frameShown(double seconds);
  RenderScale& renderScale() { return scale_; }
  /// Frames that show a 3D view are drawn with up to `samples` samples a pixel into a target of
  /// their own and resolved into the window (0: straight into the window, as the window build does).
  void multisample(int samples) { samples_ = samples; }
  /// With `on`, the 3D view goes to the driver (glFlush) before the UI is drawn: a software renderer
  /// then fills it on its own threads while this one builds the UI. A tiling GPU would store and
  /// reload its tiles for it, so the page leaves it off.
  void flushViewEarly(bool on) { flushView_ = on; }
  void reset();
  size_t lastInstances() const { return scene_ ? scene_->lastInstances() : 0; }

 private:
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiPainter> painter_;
  std::unique_ptr<audio::SoundOutput> sound_;
  Lightning lightning_;
  RenderScale scale_;
  std::unique_ptr<ScaledView> view_;
  std::unique_ptr<MultisampleTarget> whole_;
  int samples_ = 0;
  bool viewDrawn_ = false;  // the last frame drew the 3D view
  bool flushView_ = false;
};

}  // namespace render
