// An interstitial: a full-screen ad, loaded ahead, shown once, closed by the player.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/ad_request.h"
#include "platform/adsdk/ad_types.h"

namespace adsdk {

/// A single-use interstitial: once shown it is no longer loaded; a new one is needed for the next show.
class Interstitial final : public AdObject {
 public:
  /// An interstitial under the current ad network (without one it never loads).
  static std::shared_ptr<Interstitial> create(std::string unitId);
  ~Interstitial() override;

  AdEvent loaded;
  AdEvent failedToLoad;
  AdEvent closed;           // the player closed it
  AdEvent leftApplication;  // a tap on it took the player out of the game

  /// Asks the network for an ad; the answer comes as an event on a later frame.
  void load(const AdRequest& request);
  bool isLoaded() const { return loaded_; }
  /// Covers the screen until the player closes it; does nothing unless loaded or while another
  /// interstitial is showing (that one keeps the screen and this one stays loaded).
  void show();
  bool isShowing() const;

 private:
  explicit Interstitial(std::string unitId);
  void deliver(EventKind kind, const EventArgs& args) override;

  bool loaded_ = false;
};

}  // namespace adsdk
