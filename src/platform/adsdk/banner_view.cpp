/*
 * Keeps a banner's state and lists it with the screen of the network it was created under. A load
 * is recorded and posted as a job, and its answer comes back through deliver, which sets loaded_
 * before raising the event so that handlers see the new state.
 */
#include "platform/adsdk/banner_view.h"

#include <algorithm>

#include "platform/adsdk/network_core.h"

namespace adsdk {

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size, AdPosition position) {
  // The constructor is private, which rules out std::make_shared. Shared ownership lets
  // Core::drain keep the view alive while its handlers run.
  return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
}

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdObject(std::move(unitId)), size_(size), position_(position) {
  // The base constructor has already set the core. Creation order becomes drawing order here, so a
  // later banner wins a press where two overlap.
  if (auto c = core()) c->screen.banners_.push_back(this);
}

BannerView::~BannerView() {
  if (auto c = core()) {
    auto& list = c->screen.banners_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void BannerView::load(const AdRequest&) {
  if (destroyed_) return;
  auto c = core();
  if (!c) return;
  c->requests.push_back({true, unitId(), size_, position_, id()});
  c->post(*this, detail::JobKind::Load);
}

void BannerView::show() {
  if (!destroyed_) shown_ = true;
}

void BannerView::hide() {
  if (!destroyed_) shown_ = false;
}

void BannerView::destroy() {
  destroyed_ = true;
  shown_ = false;
}

void BannerView::deliver(EventKind kind, const EventArgs& args) {
  if (destroyed_) return;  // a destroyed view has left the screen and tells nobody anything
  switch (kind) {
    case EventKind::Loaded:
      loaded_ = true;
      loaded.raise(*this, args);
      break;
    case EventKind::FailedToLoad:
      // loaded_ is left alone, so a banner that loaded earlier stays visible when a later load
      // fails.
      failedToLoad.raise(*this, args);
      break;
    case EventKind::LeftApplication:
      leftApplication.raise(*this, args);
      break;
    case EventKind::Closed:
      break;  // banners do not close
  }
}

}  // namespace adsdk
