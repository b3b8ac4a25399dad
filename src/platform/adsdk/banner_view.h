// A banner view: one ad unit at one size, fixed to a corner of the screen.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/ad_request.h"
#include "platform/adsdk/ad_types.h"

namespace adsdk {

/// A banner. It is shown from creation on, but the player sees it only once it has loaded;
/// show and hide change only its visibility. A destroyed view ignores every later call and event.
class BannerView final : public AdObject {
 public:
  /// A view under the current ad network (without one it never loads).
  static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);
  ~BannerView() override;

  AdEvent loaded;           // the ad arrived
  AdEvent failedToLoad;     // the network had no ad or could not be reached
  AdEvent leftApplication;  // a tap on the ad took the player out of the game

  /// Asks the network for an ad; the answer comes as an event on a later frame.
  void load(const AdRequest& request);
  void show();
  void hide();
  /// Takes the view off the screen for good.
  void destroy();

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isLoaded() const { return loaded_; }
  bool isShown() const { return shown_; }
  bool isDestroyed() const { return destroyed_; }
  /// What the player sees: shown, loaded and not destroyed.
  bool onScreen() const { return shown_ && loaded_ && !destroyed_; }

 private:
  BannerView(std::string unitId, AdSize size, AdPosition position);
  void deliver(EventKind kind, const EventArgs& args) override;

  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool shown_ = true;
  bool destroyed_ = false;
};

}  // namespace adsdk
