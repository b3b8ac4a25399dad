// The advertising manager: one per launch, it owns the ten banner slots and two interstitials,
// initialises the ad SDK, requests every slot and shows or hides them behind fixed guards.
#pragma once

#include <memory>
#include <string>

#include "platform/adsdk/ad_request.h"
#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/banner_view.h"
#include "platform/adsdk/interstitial.h"
#include "platform/engine/component.h"

namespace ads {

class Ads_Manager final : public engine::Behaviour<Ads_Manager> {
 public:
  static void describe(engine::ClassBuilder<Ads_Manager>& c);

  using BannerRef = std::shared_ptr<adsdk::BannerView>;
  using InterstitialRef = std::shared_ptr<adsdk::Interstitial>;

  /// The live manager of this launch; empty until the first manager is created.
  static engine::Ref<Ads_Manager> Instance;
  /// `Instance` when it refers to a live manager whose object has not been destroyed, else nullptr.
  static Ads_Manager* liveInstance();

  // Settings (content/ads.json through the splash's builder).
  std::string appID;
  std::string bannerSmallTL, bannerSmallTR, bannerLargeBL, bannerLargeBR, bannerSmallBL, bannerLargeBRight,
      LargebannerBL, SmallbannerBL, SmallbannerTL, SmallbannerTR;
  adsdk::AdPosition bannerSmallPositionTL = adsdk::AdPosition::TopLeft;
  adsdk::AdPosition bannerSmallPositionTR = adsdk::AdPosition::TopRight;
  adsdk::AdPosition bannerLargePositionBL = adsdk::AdPosition::BottomLeft;
  adsdk::AdPosition bannerLargePositionRight = adsdk::AdPosition::BottomRight;
  adsdk::AdPosition bannerLargePositionBRight = adsdk::AdPosition::BottomRight;
  adsdk::AdPosition bannerLargePositionTL = adsdk::AdPosition::BottomLeft;  // bottom-left despite its name
  adsdk::AdPosition LargebannerPositionBL = adsdk::AdPosition::BottomLeft;
  adsdk::AdPosition SmallbannerPositionBL = adsdk::AdPosition::BottomLeft;
  adsdk::AdPosition SmallbannerPositionTL = adsdk::AdPosition::TopLeft;
  adsdk::AdPosition SmallbannerPositionTR = adsdk::AdPosition::TopRight;
  std::string interstitialID, interstitialLoadAdID;
  bool enableTestMode = false;
  // The network's public test units that test mode puts in place of ours (settings too).
  std::string testBannerID, testInterstitialID;

  // The slots.
  BannerRef smallbannerView, largebannerView, levelBannerView, largebannerViewRight, largebannerViewBottomRight,
      largebannerViewTL, LargebannerViewBL, SmallbannerViewBL, SmallbannerViewTL, SmallbannerViewTR;
  InterstitialRef interstitial, interstitialLoadAd;

  // Loaded flags: nine for ten views, `LargeBannerOnceLoaded` serves slots 2 and 3.
  bool SmallBannerOnceLoaded = false, levelBannerOnceLaded = false, LargeBannerOnceLoaded = false,
       LargeBannerOnceLoadedBottomRight = false, LargeTLOnceLoaded = false, LargebannerBLOnceLoaded = false,
       SmallbannerBLOnceLoaded = false, SmallbannerTLOnceLoaded = false, SmallbannerTROnceLoaded = false;
  bool isAdInitialized = false;

  // Lifecycle.
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  // The SDK's lifecycle.
  bool IsInternetConnection();
  bool CheckInitialization();
  void InitializeAds();
  adsdk::AdRequest CreateAdRequest();

  // The twelve requests, in the order InitializeAds makes them.
  void RequestBanner();
  void RequestLargeBanner();
  void RequestLargeBannerRight();
  void RequestLargeBannerBottomRight();
  void RequestLargeBannerTL();
  void RequestLargeBannerBottomLeft();
  void RequestSmallBannerBottomLeft();
  void RequestSmallBannerTopLeft();
  void RequestSmallBannerTopRight();
  void RequestLevelBanner();
  void RequestInterstitial();
  void RequestInterstitialLoadAd();

  // Event handlers, with the object that raised the event and its data.
  using Sender = const adsdk::AdObject*;
  using EventArgs = adsdk::EventArgs;
  void HandleAdLoaded(Sender sender, const EventArgs& args);
  void HandleAdLeftApplication(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLoaded(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLeftApplication(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLoadedBottomRight(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLeftApplicationBottomRight(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLoadedTL(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLeftApplicationTL(Sender sender, const EventArgs& args);
  void HandleLargeBannerBottomLeftAdLoaded(Sender sender, const EventArgs& args);
  void HandleLargeBannerBottomLeftAdLeftApplication(Sender sender, const EventArgs& args);
  void HandleSmallBannerBottomLeftAdLoaded(Sender sender, const EventArgs& args);
  void HandleSmallBannerBottomLeftLeftApplication(Sender sender, const EventArgs& args);
  void HandleSmallBannerTopLeftAdLoaded(Sender sender, const EventArgs& args);
  void HandleSmallBannerTopLeftAdLeftApplication(Sender sender, const EventArgs& args);
  void HandleSmallBannerTopRightAdLoaded(Sender sender, const EventArgs& args);
  void HandleSmallBannerTopRightAdLeftApplication(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLoadedLevel(Sender sender, const EventArgs& args);
  void HandleLargeBannerAdLeftApplicationLevel(Sender sender, const EventArgs& args);
  void HandleInterstitialLoaded(Sender sender, const EventArgs& args);
  void HandleInterstitialClosed(Sender sender, const EventArgs& args);
  void HandleInterstitialLeftApplication(Sender sender, const EventArgs& args);
  void HandleInterstitialLoadedAd(Sender sender, const EventArgs& args);
  void HandleInterstitialClosedAd(Sender sender, const EventArgs& args);
  void HandleInterstitialLeftApplicationAd(Sender sender, const EventArgs& args);

  // Destroy operations: the field keeps its (destroyed) view, so the slot is never requested again.
  void DestroySmallBanner();
  void DestroyLargeBanner();
  void DestroyLargeBannerRight();

  // Single-view show and hide operations.
  void ShowSmallAdmobBannerTL();
  void HideSmallAdmobBannerTL();
  void ShowSmallAdmobBannerTR();
  void HideSmallAdmobBannerTR();
  void ShowLargeAdmobBannerBL();
  void HideLargeAdmobBannerBL();
  void ShowLargeAdmobBannerBR();
  void HideLargeAdmobBannerBR();
  void ShowLargeAdmobBannerBottomRight();
  void HideLargeAdmobBannerBottomRight();
  void HideLargeBannerBottomRightIfLoaded();
  void ShowSmallAdmobBannerBL();
  void HideSmallAdmobBannerBL();
  void ShowLargeBannerBottomLeft();
  void HideLargeBannerBottomLeft();
  void ShowSmallBannerBottomLeft();
  void HideSmallBannerBottomLeft();
  void ShowSmallBannerTopLeft();
  void HideSmallBannerTopLeft();
  void HideSmallBannerTopRight();

  // Two-view operations.
  void ShowBothLargeBannerBottomLeft();
  void ShowLargeAdmobConditionalAds();
  void ShowBothSmallBannerBottomLeft();
  void ShowBothSmallBannerTopLeft();
  void ShowBothSmallBannerTopRight();

  // Interstitials.
  void ShowInterstitial();
  void ShowInterstitialLoadAd();
  void ShowInterstitialAds();
  bool isInterstitialLoaded();
  bool isInterstitialLoadedAd();

  /// The fixed diagnostic lines of ShowInterstitial and ShowInterstitialLoadAd.
  static constexpr const char* kShowInterstitialLine = "Ads_Manager: showing the interstitial if it is ready";
  static constexpr const char* kShowInterstitialLoadAdLine =
      "Ads_Manager: showing the second interstitial if it is ready";

  /// What a view field shows the player: "visible", "hidden", or "none" while the field is empty.
  static std::string viewState(const BannerRef& view);

  using HandlerFn = void (Ads_Manager::*)(Sender, const EventArgs&);
  /// A handler of this manager for the SDK, known by (this manager, `name`).
  adsdk::Handler handler(const char* name, HandlerFn fn);
  adsdk::HandlerKey handlerKey(const char* name) const;

 private:
  struct BannerSlot;
  struct InterstitialSlot;
  void requestBannerSlot(const BannerSlot& slot);
  void requestInterstitialSlot(const InterstitialSlot& slot);
  void dropBannerHandlers(const BannerSlot& slot);
  void dropInterstitialHandlers(const InterstitialSlot& slot);
  bool showGuardPasses();
  bool hideGuardPasses(bool Ads_Manager::*flag);
  void showIf(bool Ads_Manager::*flag, BannerRef Ads_Manager::*view);
  void hideIf(bool Ads_Manager::*flag, BannerRef Ads_Manager::*view);
  void showTwo(bool Ads_Manager::*flag1, BannerRef Ads_Manager::*view1, bool Ads_Manager::*flag2,
               BannerRef Ads_Manager::*view2, bool secondOnlyIfFirstFalse);
  static bool loadedOrThrow(const InterstitialRef& ad);

  static const BannerSlot& bannerSlot(int number);              // slots 1 to 10
  static const InterstitialSlot& interstitialSlot(int number);  // slots 11 and 12

  bool duplicate_ = false;  // a second manager of the launch: it takes no part
};

}  // namespace ads
