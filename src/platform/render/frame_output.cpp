/*
 * Draws each frame's 3D view with the UI over it and plays the sound that goes with it. create
 * comes first, since the renderer, painter and sound output are made there; later steps test each
 * for null, so one that failed to start leaves the others working. tick advances the lightning,
 * whose flash draw hands to the scene. draw also records whether the 3D view was shown, and
 * frameShown uses that to decide whether the frame's time reaches the render scale. Offscreen
 * targets are made when first needed.
 */
#include "platform/render/frame_output.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/ui.h"

namespace render {

void FrameOutput::create(engine::Engine& e, bool compileNow, std::unique_ptr<UiPainter> prepared) {
  makeGraphics(e, compileNow, std::move(prepared));
  sound_ = std::make_unique<audio::SoundOutput>();
}

// The targets are abandoned before they are destroyed: GL names of a lost context must not be
// deleted in its successor, where the same numbers may belong to new objects.
void FrameOutput::dropGraphics() {
  if (view_) view_->abandon();
  view_.reset();
  if (whole_) whole_->abandon();
  whole_.reset();
  scene_.reset();
  painter_.reset();
}

void FrameOutput::makeGraphics(engine::Engine& e, bool compileNow, std::unique_ptr<UiPainter> prepared) {
  std::string error;
  scene_ = std::make_unique<SceneRenderer>();
  // Without compileNow init is not called here, so no shader error can be reported at this point.
  if (compileNow && !scene_->init(error)) {
    e.app().log.write("render: " + error + "; the 3D view stays dark");
    scene_.reset();
  }
  painter_ = prepared ? std::move(prepared) : std::make_unique<UiPainter>();
  if (!painter_->init(e, error)) {
    e.app().log.write("ui: " + error);
    painter_.reset();
  }
}

void FrameOutput::openSound(engine::Engine& e) {
  if (sound_) sound_->open(e);
}

void FrameOutput::tick(engine::Engine& e) {
  // update stands first in the condition so that it runs on every tick, whatever the other tests
  // say. A strike that came from a live sound already has its thunder and is not played again.
  if (lightning_.update(e, e.time().unscaledDelta) && lightning_.needsThunder() && sound_ &&
      !lightning_.thunderClip().empty())
    sound_->playOnce(lightning_.thunderClip());
  if (sound_) sound_->update(e);
}

void FrameOutput::draw(engine::Engine& e, int width, int height, bool skipCoveredView) {
  // A replay lays the UI out for the screen the run was driven on: that layout is drawn fitted into the
  // window's middle, the 3D view filling the whole window behind it.
  int uiW = width, uiH = height;
  UiViewport into;
  if (const engine::Ui::Fit fit = e.ui().fitIn({static_cast<float>(width), static_cast<float>(height)});
      fit.scale != 1 || fit.offset != engine::Vec2{0, 0}) {
    // The UI keeps its own pixel size while `into` holds the scaled rectangle: a 1280x720 layout
    // at scale 1.5 is painted into 1920x1080. The lower bound of 1 keeps a tiny window from giving
    // an empty size.
    const engine::Vec2 px = e.ui().pixelSize();
    uiW = std::max(1, static_cast<int>(std::lround(px.x)));
    uiH = std::max(1, static_cast<int>(std::lround(px.y)));
    into = {static_cast<int>(std::lround(fit.offset.x)), static_cast<int>(std::lround(fit.offset.y)),
            std::max(1, static_cast<int>(std::lround(px.x * fit.scale))),
            std::max(1, static_cast<int>(std::lround(px.y * fit.scale)))};
  }
  const bool covered = skipCoveredView && painter_ && UiPainter::screenCovered(e, uiW, uiH);
  viewDrawn_ = scene_ && !covered;
  // The splash shows no 3D view: it is drawn straight into the window, before any target is made.
  if (samples_ > 0 && scene_ && scene_->viewing() && !whole_) whole_ = std::make_unique<MultisampleTarget>();
  // When begin fails, `window` stays 0 and the frame is drawn straight into the window's
  // framebuffer.
  const bool multisampled = whole_ && whole_->begin(width, height, samples_);
  const GLuint window = multisampled ? whole_->framebuffer() : 0;
  if (viewDrawn_) {
    int w = width, h = height;
    if (scale_.scale() < 1) ScaledView::viewSize(width, height, scale_.scale(), w, h);
    // At full scale the view goes straight into the window: no extra target, no copy.
    if (!view_ && (w != width || h != height)) view_ = std::make_unique<ScaledView>();
    // view_ exists whenever the sizes differ, because the line above made it. If its target cannot
    // be set up, the view is drawn at full size instead.
    if ((w != width || h != height) && view_->begin(w, h)) {
      scene_->draw(e, w, h, lightning_.flash(), static_cast<float>(w) / static_cast<float>(width));
      view_->finish(width, height, window);
    } else {
      scene_->draw(e, width, height, lightning_.flash());
    }
  } else {
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.06f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (flushView_ && viewDrawn_ && !multisampled) glFlush();
  if (painter_) painter_->paint(e, uiW, uiH, e.time().unscaledDelta, into);
  // The finish comes after the UI is painted, so the resolved picture holds both the view and the
  // UI.
  if (multisampled) whole_->finish();
}

void FrameOutput::frameShown(double seconds) {
  if (viewDrawn_) scale_.frame(seconds);
}

// Unlike dropGraphics, this destroys the targets without abandoning them, so it belongs where the
// GL context is still current.
void FrameOutput::reset() {
  view_.reset();
  whole_.reset();
  scene_.reset();
  painter_.reset();
  sound_.reset();
}

}  // namespace render
