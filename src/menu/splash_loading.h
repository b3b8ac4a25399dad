// The boot splash: switches the advertising manager on, asks for the first banners, then loads the menu.
#pragma once

#include "platform/engine/component.h"

namespace menu {

class splashLoading final : public engine::Behaviour<splashLoading> {
 public:
  static void describe(engine::ClassBuilder<splashLoading>& c);

  static constexpr double kAdsDelay = 0.2;
  static constexpr double kBannersDelay = 0.3;
  static constexpr double kMenuDelay = 3.5;

  /// The object carrying the advertising manager, disabled in the scene until `loadAds`.
  engine::ObjectRef ads;

  void onStart() override;
  void loadAds();
  void showAds();
  void loadScene();
};

}  // namespace menu
