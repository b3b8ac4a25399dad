/*
 * Carries a full-screen ad from load to show and passes its events on. While it shows, the screen
 * shares ownership, so the ad survives even if its creator lets go of it.
 */
#include "platform/adsdk/interstitial.h"

#include "platform/adsdk/network_core.h"

namespace adsdk {

std::shared_ptr<Interstitial> Interstitial::create(std::string unitId) {
  return std::shared_ptr<Interstitial>(new Interstitial(std::move(unitId)));
}

Interstitial::Interstitial(std::string unitId) : AdObject(std::move(unitId)) {}

Interstitial::~Interstitial() = default;

void Interstitial::load(const AdRequest&) {
  auto c = core();
  if (!c) return;
  // The empty braces still produce 320 by 50 and TopLeft, so a reader of the record must check its
  // banner flag before using them.
  c->requests.push_back({false, unitId(), {}, {}, id()});
  c->post(*this, detail::JobKind::Load);
}

void Interstitial::show() {
  auto c = core();
  if (!loaded_ || !c || c->screen.showing_) return;
  loaded_ = false;  // single use: the next show needs a new interstitial
  // shared_from_this needs an existing shared owner, which create guarantees, and it returns the
  // base type, hence the cast.
  c->screen.showing_ = std::static_pointer_cast<Interstitial>(shared_from_this());
  ++c->screen.shownCount_;
}

bool Interstitial::isShowing() const {
  auto c = core();
  return c && c->screen.showing_.get() == this;
}

void Interstitial::deliver(EventKind kind, const EventArgs& args) {
  switch (kind) {
    case EventKind::Loaded:
      loaded_ = true;
      loaded.raise(*this, args);
      break;
    case EventKind::FailedToLoad:
      failedToLoad.raise(*this, args);
      break;
    case EventKind::Closed:
      closed.raise(*this, args);
      break;
    case EventKind::LeftApplication:
      leftApplication.raise(*this, args);
      break;
  }
}

}  // namespace adsdk
