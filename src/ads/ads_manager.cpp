/*
 * Owns the game's ten banner slots and two interstitial slots, and publishes the operations on
 * them by name. Starting the one live manager initialises the SDK and requests every slot; the
 * load handlers then raise flags, and the show and hide operations act on a banner only once its
 * flag is up. Static slot tables tie each view field to its ad unit, position and handlers, so
 * that requesting, unsubscribing and publishing share one description. If the start finds no
 * connection, the first later operation that reaches CheckInitialization sets the SDK up instead.
 * Failures end the operation they occur in and go no further.
 */
#include "ads/ads_manager.h"

#include <array>
#include <stdexcept>

#include "platform/adsdk/ad_network.h"
#include "platform/engine/engine.h"

namespace ads {

// The class-wide handle through which runAdMoment and liveInstance find the manager. Only onCreate
// sets it and only onDestroy clears it.
engine::Ref<Ads_Manager> Ads_Manager::Instance;

namespace {

// Every operation contains its own failures: a failing step ends it silently, what was done stays done.
template <class Fn>
void contain(Fn&& fn) {
  // Only exceptions derived from std::exception stop here; anything else still passes to the
  // caller. Nothing is logged or returned, so a caller cannot tell a failed operation from one
  // that had nothing to do.
  try {
    fn();
  } catch (const std::exception&) {
  }
}

// Gives back the same reference it was passed, so a call can be chained onto it, as in
// checked(view, "...")->show(). A null field becomes a fault instead of a null dereference, and
// the surrounding contain then ends the operation.
template <class P>
P& checked(P& p, const char* what) {
  if (!p) throw engine::EngineFault(what);
  return p;
}

}  // namespace

// ---- The slot tables ----

struct Ads_Manager::BannerSlot {
  // Members are named by pointer, not by address, so one static table serves any manager:
  // requestBannerSlot applies them to its own object. The unit and position are therefore read
  // when the request is made, not when the table is built.
  Ads_Manager::BannerRef Ads_Manager::*view = nullptr;
  std::string Ads_Manager::*unit = nullptr;
  adsdk::AdPosition Ads_Manager::*position = nullptr;
  adsdk::AdSize size{};
  // Each handler name does two jobs: it is part of the key used to subscribe and unsubscribe, and
  // it is the name under which describe publishes the handler.
  const char* loadedName = nullptr;
  HandlerFn loaded = nullptr;
  const char* leavingName = nullptr;
  HandlerFn leaving = nullptr;
};

// Differs from a banner slot by having a closed handler, which requests the next interstitial, and
// by having no size or position.
struct Ads_Manager::InterstitialSlot {
  Ads_Manager::InterstitialRef Ads_Manager::*field = nullptr;
  std::string Ads_Manager::*unit = nullptr;
  const char* loadedName = nullptr;
  HandlerFn loaded = nullptr;
  const char* closedName = nullptr;
  HandlerFn closed = nullptr;
  const char* leavingName = nullptr;
  HandlerFn leaving = nullptr;
};

// Slots are numbered from 1 to 10 by their row in the table. Code elsewhere uses the bare numbers,
// so a row inserted in the middle would silently redirect every later slot's requests and
// handlers. New rows belong at the end, together with the loops that count to 10.
const Ads_Manager::BannerSlot& Ads_Manager::bannerSlot(int number) {
  using M = Ads_Manager;
  // Go by the row and not by the field names: slot 5, for example, fills largebannerViewTL, but
  // with the bannerSmallBL unit at the standard banner size.
  static const std::array<BannerSlot, 10> slots{{
      {&M::smallbannerView, &M::bannerSmallTL, &M::bannerSmallPositionTL, adsdk::kStandardBanner, "HandleAdLoaded",
       &M::HandleAdLoaded, "HandleAdLeftApplication", &M::HandleAdLeftApplication},
      {&M::largebannerView, &M::bannerLargeBL, &M::bannerLargePositionBL, adsdk::kMediumRectangle,
       "HandleLargeBannerAdLoaded", &M::HandleLargeBannerAdLoaded, "HandleLargeBannerAdLeftApplication",
       &M::HandleLargeBannerAdLeftApplication},
      // Slot 3 shares slot 2's handlers: its loaded flag, and a leaving handler that acts on slot 2's view.
      {&M::largebannerViewRight, &M::bannerLargeBR, &M::bannerLargePositionRight, adsdk::kMediumRectangle,
       "HandleLargeBannerAdLoaded", &M::HandleLargeBannerAdLoaded, "HandleLargeBannerAdLeftApplication",
       &M::HandleLargeBannerAdLeftApplication},
      {&M::largebannerViewBottomRight, &M::bannerLargeBRight, &M::bannerLargePositionBRight, adsdk::kMediumRectangle,
       "HandleLargeBannerAdLoadedBottomRight", &M::HandleLargeBannerAdLoadedBottomRight,
       "HandleLargeBannerAdLeftApplicationBottomRight", &M::HandleLargeBannerAdLeftApplicationBottomRight},
      {&M::largebannerViewTL, &M::bannerSmallBL, &M::bannerLargePositionTL, adsdk::kStandardBanner,
       "HandleLargeBannerAdLoadedTL", &M::HandleLargeBannerAdLoadedTL, "HandleLargeBannerAdLeftApplicationTL",
       &M::HandleLargeBannerAdLeftApplicationTL},
      {&M::LargebannerViewBL, &M::LargebannerBL, &M::LargebannerPositionBL, adsdk::kMediumRectangle,
       "HandleLargeBannerBottomLeftAdLoaded", &M::HandleLargeBannerBottomLeftAdLoaded,
       "HandleLargeBannerBottomLeftAdLeftApplication", &M::HandleLargeBannerBottomLeftAdLeftApplication},
      {&M::SmallbannerViewBL, &M::SmallbannerBL, &M::SmallbannerPositionBL, adsdk::kStandardBanner,
       "HandleSmallBannerBottomLeftAdLoaded", &M::HandleSmallBannerBottomLeftAdLoaded,
       "HandleSmallBannerBottomLeftLeftApplication", &M::HandleSmallBannerBottomLeftLeftApplication},
      {&M::SmallbannerViewTL, &M::SmallbannerTL, &M::SmallbannerPositionTL, adsdk::kStandardBanner,
       "HandleSmallBannerTopLeftAdLoaded", &M::HandleSmallBannerTopLeftAdLoaded,
       "HandleSmallBannerTopLeftAdLeftApplication", &M::HandleSmallBannerTopLeftAdLeftApplication},
      {&M::SmallbannerViewTR, &M::SmallbannerTR, &M::SmallbannerPositionTR, adsdk::kStandardBanner,
       "HandleSmallBannerTopRightAdLoaded", &M::HandleSmallBannerTopRightAdLoaded,
       "HandleSmallBannerTopRightAdLeftApplication", &M::HandleSmallBannerTopRightAdLeftApplication},
      {&M::levelBannerView, &M::bannerSmallTR, &M::bannerSmallPositionTR, adsdk::kStandardBanner,
       "HandleLargeBannerAdLoadedLevel", &M::HandleLargeBannerAdLoadedLevel, "HandleLargeBannerAdLeftApplicationLevel",
       &M::HandleLargeBannerAdLeftApplicationLevel},
  }};
  // Slot 4 reads index 3. Slot 0 becomes the largest size_t value, so at() throws for it just as
  // it does for slot 11.
  return slots.at(static_cast<size_t>(number - 1));
}

// Interstitials continue the banners' numbering, as 11 and 12, so a slot number names one slot
// across both tables.
const Ads_Manager::InterstitialSlot& Ads_Manager::interstitialSlot(int number) {
  using M = Ads_Manager;
  static const std::array<InterstitialSlot, 2> slots{{
      {&M::interstitial, &M::interstitialID, "HandleInterstitialLoaded", &M::HandleInterstitialLoaded,
       "HandleInterstitialClosed", &M::HandleInterstitialClosed, "HandleInterstitialLeftApplication",
       &M::HandleInterstitialLeftApplication},
      {&M::interstitialLoadAd, &M::interstitialLoadAdID, "HandleInterstitialLoadedAd", &M::HandleInterstitialLoadedAd,
       "HandleInterstitialClosedAd", &M::HandleInterstitialClosedAd, "HandleInterstitialLeftApplicationAd",
       &M::HandleInterstitialLeftApplicationAd},
  }};
  // 11 reads index 0 and 12 reads index 1. A banner number such as 10 wraps round to a huge index
  // and throws.
  return slots.at(static_cast<size_t>(number - 11));
}

// ---- Instance and lifecycle ----

Ads_Manager* Ads_Manager::liveInstance() {
  // Resolving the handle is not enough: a manager marked destroyed, or whose object is, must not
  // block a new one from taking over in onCreate.
  Ads_Manager* m = Instance.tryGet();
  if (!m || m->destroyed() || m->object().destroyed()) return nullptr;
  return m;
}

// Decides which manager is the real one. The first to find no other live manager takes Instance
// and survives scene loads; a later one marks itself a duplicate and asks for its object to be
// destroyed, leaving Instance alone.
void Ads_Manager::onCreate() {
  // Every manager keeps the screen awake, a duplicate too, before it finds it is one.
  engine().app().sleepTimeout = engine::AppServices::kNeverSleep;
  Ads_Manager* live = liveInstance();
  if (live && live != this) {
    // Kept besides the disabling below, so that onStart still does nothing if it runs on a
    // duplicate.
    duplicate_ = true;
    setEnabled(false);  // it never starts: its object goes at the end of this frame
    engine().destroy(objectRef());
    return;
  }
  Instance = this;
  engine().keepAcrossLoads(objectRef());
}

// The order matters: test units replace the real ones before InitializeAds, because the requests
// read the unit fields as they run, and the flags are cleared before any request can lead to a
// load event that raises them.
void Ads_Manager::onStart() {
  if (duplicate_) return;
  if (enableTestMode) {
    // The member access binds tighter than ->*, so this picks the slot's unit pointer first and
    // then assigns that field of this manager. All ten banner units get the same test unit.
    for (int n = 1; n <= 10; ++n) this->*bannerSlot(n).unit = testBannerID;
    interstitialID = testInterstitialID;
    interstitialLoadAdID = testInterstitialID;
  }
  SmallBannerOnceLoaded = levelBannerOnceLaded = LargeBannerOnceLoaded = LargeBannerOnceLoadedBottomRight = false;
  LargeTLOnceLoaded = LargebannerBLOnceLoaded = SmallbannerBLOnceLoaded = SmallbannerTLOnceLoaded = false;
  SmallbannerTROnceLoaded = false;
  // Without a connection nothing is requested now. The flag stays false, so a later show operation
  // that finds a connection starts the initialisation through CheckInitialization.
  if (IsInternetConnection())
    InitializeAds();
  else
    isAdInitialized = false;
}

// Comparing ids matters because duplicates are destroyed too: they never became Instance, so their
// end must not clear the handle of the manager that did.
void Ads_Manager::onDestroy() {
  // Only when the launch ends (the engine goes). A later engine in the same process, as in
  // tests, reuses component slots: the class-wide handle must not come to name a stranger.
  if (Instance.id == id()) Instance = {};
}

// ---- The SDK's lifecycle ----

bool Ads_Manager::IsInternetConnection() {
  try {
    return engine().app().reachability != engine::Reachability::NotReachable;
  } catch (const std::exception&) {
    return true;  // not knowing counts as reachable
  }
}

// After an offline start, the first show operation with a connection gets false here, although the
// call has just requested every slot. The next one gets true, and shows its banner only if the
// load event has raised the flag by then.
bool Ads_Manager::CheckInitialization() {
  if (isAdInitialized) return true;
  // The initialisation starts now, but this call still answers false: its caller does nothing.
  contain([&] { InitializeAds(); });
  return false;
}

// Also published by name, so it can run more than once. A repeat finds the banner views already
// there and leaves them, but creates and loads both interstitials anew.
void Ads_Manager::InitializeAds() {
  isAdInitialized = true;  // first: a refused initialisation is not tried again this launch
  try {
    adsdk::initialize(appID);
  } catch (const std::exception&) {
    // No slot is requested after a refusal. CheckInitialization answers true from then on, but no
    // load event raises a banner flag, so the show and hide operations for single banners do
    // nothing.
    return;
  }
  // The requests do not wait for the initialisation to finish; each contains its own failure.
  RequestBanner();
  RequestLargeBanner();
  RequestLargeBannerRight();
  RequestLargeBannerBottomRight();
  RequestLargeBannerTL();
  RequestLargeBannerBottomLeft();
  RequestSmallBannerBottomLeft();
  RequestSmallBannerTopLeft();
  RequestSmallBannerTopRight();
  RequestLevelBanner();
  RequestInterstitial();
  RequestInterstitialLoadAd();
}

// A default request with no options set; banners and interstitials both load with it.
adsdk::AdRequest Ads_Manager::CreateAdRequest() { return adsdk::AdRequest{}; }

// ---- Requests ----

adsdk::HandlerKey Ads_Manager::handlerKey(const char* name) const {
  // Packs the component's identity into one number, with the index in the high 32 bits and the
  // generation in the low ones: index 3, generation 2 gives 0x0000000300000002. The cast comes
  // first so that the shift is done in 64 bits. Unsubscribing rebuilds this key, so it must depend
  // on nothing but the component and the name.
  return {(static_cast<uint64_t>(id().index) << 32) | id().generation, name};
}

// Pairs the key with a callback that looks the manager up again at each event. Once the manager is
// gone the event is simply ignored.
adsdk::Handler Ads_Manager::handler(const char* name, HandlerFn fn) {
  // A checked handle, not `this`: a view may outlive its manager.
  engine::Ref<Ads_Manager> self(this);
  return {handlerKey(name), [self, fn](Sender sender, const EventArgs& args) {
            if (Ads_Manager* m = self.tryGet()) (m->*fn)(sender, args);
          }};
}

// Handlers are subscribed before the load so that its answer cannot arrive unheard. The view is
// stored in the field first, so a failure in a later step leaves it there and the slot is not
// tried again; if create itself throws, the field stays empty and another request may try.
void Ads_Manager::requestBannerSlot(const BannerSlot& s) {
  BannerRef& view = this->*s.view;
  if (view) return;  // a banner slot is created once per launch
  view = adsdk::BannerView::create(this->*s.unit, s.size, this->*s.position);
  view->loaded.subscribe(handler(s.loadedName, s.loaded));
  view->leftApplication.subscribe(handler(s.leavingName, s.leaving));
  view->load(CreateAdRequest());
  view->hide();  // seen only through a show operation
}

void Ads_Manager::requestInterstitialSlot(const InterstitialSlot& s) {
  // No test for an existing one: the previous interstitial is dropped, not destroyed.
  InterstitialRef& ad = this->*s.field;
  // The unit field is read at each request, so a changed interstitial id applies from the next one
  // on. Banner units are read only when their view is created.
  ad = adsdk::Interstitial::create(this->*s.unit);
  ad->loaded.subscribe(handler(s.loadedName, s.loaded));
  ad->closed.subscribe(handler(s.closedName, s.closed));
  ad->leftApplication.subscribe(handler(s.leavingName, s.leaving));
  ad->load(CreateAdRequest());
}

// The request operations differ only in their slot number. Each has its own contain, so one slot's
// failure does not keep InitializeAds from requesting the rest.
void Ads_Manager::RequestBanner() {
  contain([&] { requestBannerSlot(bannerSlot(1)); });
}
void Ads_Manager::RequestLargeBanner() {
  contain([&] { requestBannerSlot(bannerSlot(2)); });
}
void Ads_Manager::RequestLargeBannerRight() {
  contain([&] { requestBannerSlot(bannerSlot(3)); });
}
void Ads_Manager::RequestLargeBannerBottomRight() {
  contain([&] { requestBannerSlot(bannerSlot(4)); });
}
void Ads_Manager::RequestLargeBannerTL() {
  contain([&] { requestBannerSlot(bannerSlot(5)); });
}
void Ads_Manager::RequestLargeBannerBottomLeft() {
  contain([&] { requestBannerSlot(bannerSlot(6)); });
}
void Ads_Manager::RequestSmallBannerBottomLeft() {
  contain([&] { requestBannerSlot(bannerSlot(7)); });
}
void Ads_Manager::RequestSmallBannerTopLeft() {
  contain([&] { requestBannerSlot(bannerSlot(8)); });
}
void Ads_Manager::RequestSmallBannerTopRight() {
  contain([&] { requestBannerSlot(bannerSlot(9)); });
}
void Ads_Manager::RequestLevelBanner() {
  contain([&] { requestBannerSlot(bannerSlot(10)); });
}
void Ads_Manager::RequestInterstitial() {
  contain([&] { requestInterstitialSlot(interstitialSlot(11)); });
}
void Ads_Manager::RequestInterstitialLoadAd() {
  contain([&] { requestInterstitialSlot(interstitialSlot(12)); });
}

// ---- Event handlers ----

void Ads_Manager::dropBannerHandlers(const BannerSlot& s) {
  // The view held in the slot's field, whatever view raised the event.
  BannerRef& view = checked(this->*s.view, "banner view was never created");
  // Must use the keys requestBannerSlot subscribed with, which is why both take their names from
  // the slot. The loaded flag is left as it is, so a banner that has already loaded can still be
  // shown and hidden.
  view->loaded.unsubscribe(handlerKey(s.loadedName));
  view->leftApplication.unsubscribe(handlerKey(s.leavingName));
}

void Ads_Manager::dropInterstitialHandlers(const InterstitialSlot& s) {
  // The leaving handlers can also be called by name, before any request has been made, so the
  // field may still be empty here.
  InterstitialRef& ad = checked(this->*s.field, "interstitial was never created");
  ad->loaded.unsubscribe(handlerKey(s.loadedName));
  ad->closed.unsubscribe(handlerKey(s.closedName));
  ad->leftApplication.unsubscribe(handlerKey(s.leavingName));
}

// A loaded handler only raises its flag. Nothing lowers it again except onStart, so the flag means
// that the slot has loaded at least once, not that its banner is on screen.
void Ads_Manager::HandleAdLoaded(Sender, const EventArgs&) { SmallBannerOnceLoaded = true; }
void Ads_Manager::HandleAdLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(1)); });
}
// Serves slots 2 and 3.
void Ads_Manager::HandleLargeBannerAdLoaded(Sender, const EventArgs&) { LargeBannerOnceLoaded = true; }
// Serves slots 2 and 3, and always acts on slot 2's view.
void Ads_Manager::HandleLargeBannerAdLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(2)); });
}
void Ads_Manager::HandleLargeBannerAdLoadedBottomRight(Sender, const EventArgs&) {
  LargeBannerOnceLoadedBottomRight = true;
}
void Ads_Manager::HandleLargeBannerAdLeftApplicationBottomRight(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(4)); });
}
void Ads_Manager::HandleLargeBannerAdLoadedTL(Sender, const EventArgs&) { LargeTLOnceLoaded = true; }
void Ads_Manager::HandleLargeBannerAdLeftApplicationTL(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(5)); });
}
void Ads_Manager::HandleLargeBannerBottomLeftAdLoaded(Sender, const EventArgs&) { LargebannerBLOnceLoaded = true; }
void Ads_Manager::HandleLargeBannerBottomLeftAdLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(6)); });
}
void Ads_Manager::HandleSmallBannerBottomLeftAdLoaded(Sender, const EventArgs&) { SmallbannerBLOnceLoaded = true; }
void Ads_Manager::HandleSmallBannerBottomLeftLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(7)); });
}
void Ads_Manager::HandleSmallBannerTopLeftAdLoaded(Sender, const EventArgs&) { SmallbannerTLOnceLoaded = true; }
void Ads_Manager::HandleSmallBannerTopLeftAdLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(8)); });
}
void Ads_Manager::HandleSmallBannerTopRightAdLoaded(Sender, const EventArgs&) { SmallbannerTROnceLoaded = true; }
void Ads_Manager::HandleSmallBannerTopRightAdLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(9)); });
}
void Ads_Manager::HandleLargeBannerAdLoadedLevel(Sender, const EventArgs&) { levelBannerOnceLaded = true; }
void Ads_Manager::HandleLargeBannerAdLeftApplicationLevel(Sender, const EventArgs&) {
  contain([&] { dropBannerHandlers(bannerSlot(10)); });
}

// Interstitials need no flag: the show operations ask the ad itself whether it is loaded. The
// handler still has its place in the slot table and is published with the others.
void Ads_Manager::HandleInterstitialLoaded(Sender, const EventArgs&) {}
// Closing an interstitial is the cue to load its successor, so that one can be ready for the next
// show. The field then holds the new ad.
void Ads_Manager::HandleInterstitialClosed(Sender, const EventArgs&) { RequestInterstitial(); }
void Ads_Manager::HandleInterstitialLeftApplication(Sender, const EventArgs&) {
  contain([&] { dropInterstitialHandlers(interstitialSlot(11)); });
}
void Ads_Manager::HandleInterstitialLoadedAd(Sender, const EventArgs&) {}
void Ads_Manager::HandleInterstitialClosedAd(Sender, const EventArgs&) { RequestInterstitialLoadAd(); }
void Ads_Manager::HandleInterstitialLeftApplicationAd(Sender, const EventArgs&) {
  contain([&] { dropInterstitialHandlers(interstitialSlot(12)); });
}

// ---- Destroy ----

void Ads_Manager::DestroySmallBanner() {
  // The reference stays in the field after the destroy, so requestBannerSlot still sees the slot
  // as taken and creates no second view.
  contain([&] { checked(smallbannerView, "banner view was never created")->destroy(); });
}
void Ads_Manager::DestroyLargeBanner() {
  contain([&] { checked(largebannerView, "banner view was never created")->destroy(); });
}
void Ads_Manager::DestroyLargeBannerRight() {
  contain([&] { checked(largebannerViewRight, "banner view was never created")->destroy(); });
}

// ---- Guards and single-view operations ----

bool Ads_Manager::showGuardPasses() { return IsInternetConnection() && CheckInitialization(); }

// The flag is tested first, so hiding a banner that never loaded does not start the
// initialisation. Unlike the show guard, it asks nothing about the connection: a banner can be
// taken down offline.
bool Ads_Manager::hideGuardPasses(bool Ads_Manager::*flag) { return this->*flag && CheckInitialization(); }

// The guard runs before the flag is read, so a show can start the initialisation even though its
// banner has not loaded yet. Swapping the two tests would lose that, because no flag rises until a
// request has been made.
void Ads_Manager::showIf(bool Ads_Manager::*flag, BannerRef Ads_Manager::*view) {
  contain([&] {
    if (showGuardPasses() && this->*flag) checked(this->*view, "banner view was never created")->show();
  });
}

void Ads_Manager::hideIf(bool Ads_Manager::*flag, BannerRef Ads_Manager::*view) {
  contain([&] {
    if (hideGuardPasses(flag)) checked(this->*view, "banner view was never created")->hide();
  });
}

void Ads_Manager::ShowSmallAdmobBannerTL() {
  showIf(&Ads_Manager::SmallBannerOnceLoaded, &Ads_Manager::smallbannerView);
}
void Ads_Manager::HideSmallAdmobBannerTL() {
  hideIf(&Ads_Manager::SmallBannerOnceLoaded, &Ads_Manager::smallbannerView);
}
// Works on slot 10, the level banner, whose unit is bannerSmallTR. The similarly named top-right
// view of slot 9 belongs to HideSmallBannerTopRight below.
void Ads_Manager::ShowSmallAdmobBannerTR() {
  showIf(&Ads_Manager::levelBannerOnceLaded, &Ads_Manager::levelBannerView);
}
void Ads_Manager::HideSmallAdmobBannerTR() {
  hideIf(&Ads_Manager::levelBannerOnceLaded, &Ads_Manager::levelBannerView);
}
void Ads_Manager::ShowLargeAdmobBannerBL() {
  showIf(&Ads_Manager::LargeBannerOnceLoaded, &Ads_Manager::largebannerView);
}
void Ads_Manager::HideLargeAdmobBannerBL() {
  hideIf(&Ads_Manager::LargeBannerOnceLoaded, &Ads_Manager::largebannerView);
}
// Slot 3 answers to slot 2's flag: it passes when either view has loaded.
void Ads_Manager::ShowLargeAdmobBannerBR() {
  showIf(&Ads_Manager::LargeBannerOnceLoaded, &Ads_Manager::largebannerViewRight);
}
void Ads_Manager::HideLargeAdmobBannerBR() {
  hideIf(&Ads_Manager::LargeBannerOnceLoaded, &Ads_Manager::largebannerViewRight);
}
void Ads_Manager::ShowLargeAdmobBannerBottomRight() {
  showIf(&Ads_Manager::LargeBannerOnceLoadedBottomRight, &Ads_Manager::largebannerViewBottomRight);
}
void Ads_Manager::HideLargeAdmobBannerBottomRight() {
  hideIf(&Ads_Manager::LargeBannerOnceLoadedBottomRight, &Ads_Manager::largebannerViewBottomRight);
}
// Does the same as HideLargeAdmobBannerBottomRight. Both names are published, and several ad
// moments call the two in a row, so neither can be dropped without editing those lists.
void Ads_Manager::HideLargeBannerBottomRightIfLoaded() {
  hideIf(&Ads_Manager::LargeBannerOnceLoadedBottomRight, &Ads_Manager::largebannerViewBottomRight);
}
// Slot 5: the fields say large and TL, but the slot has the bottom-left small unit and the
// standard size. Slot 7 is the other small bottom-left banner, with its own pair of operations.
void Ads_Manager::ShowSmallAdmobBannerBL() { showIf(&Ads_Manager::LargeTLOnceLoaded, &Ads_Manager::largebannerViewTL); }
void Ads_Manager::HideSmallAdmobBannerBL() { hideIf(&Ads_Manager::LargeTLOnceLoaded, &Ads_Manager::largebannerViewTL); }
void Ads_Manager::ShowLargeBannerBottomLeft() {
  showIf(&Ads_Manager::LargebannerBLOnceLoaded, &Ads_Manager::LargebannerViewBL);
}
void Ads_Manager::HideLargeBannerBottomLeft() {
  hideIf(&Ads_Manager::LargebannerBLOnceLoaded, &Ads_Manager::LargebannerViewBL);
}
void Ads_Manager::ShowSmallBannerBottomLeft() {
  showIf(&Ads_Manager::SmallbannerBLOnceLoaded, &Ads_Manager::SmallbannerViewBL);
}
void Ads_Manager::HideSmallBannerBottomLeft() {
  hideIf(&Ads_Manager::SmallbannerBLOnceLoaded, &Ads_Manager::SmallbannerViewBL);
}
void Ads_Manager::ShowSmallBannerTopLeft() {
  showIf(&Ads_Manager::SmallbannerTLOnceLoaded, &Ads_Manager::SmallbannerViewTL);
}
void Ads_Manager::HideSmallBannerTopLeft() {
  hideIf(&Ads_Manager::SmallbannerTLOnceLoaded, &Ads_Manager::SmallbannerViewTL);
}
// Slot 9 has no show operation of its own; ShowBothSmallBannerTopRight is the one that shows it.
void Ads_Manager::HideSmallBannerTopRight() {
  hideIf(&Ads_Manager::SmallbannerTROnceLoaded, &Ads_Manager::SmallbannerViewTR);
}

// ---- Two-view operations ----

void Ads_Manager::showTwo(bool Ads_Manager::*flag1, BannerRef Ads_Manager::*view1, bool Ads_Manager::*flag2,
                          BannerRef Ads_Manager::*view2, bool secondOnlyIfFirstFalse) {
  contain([&] {
    if (!showGuardPasses()) return;
    // With both flags up, secondOnlyIfFirstFalse set shows view 1 alone, and cleared shows both.
    // With only the second flag up, view 2 shows either way. If showing the first view throws, the
    // second is not tried, since one contain covers both.
    const bool first = this->*flag1;
    if (first) checked(this->*view1, "banner view was never created")->show();
    if (first && secondOnlyIfFirstFalse) return;
    if (this->*flag2) checked(this->*view2, "banner view was never created")->show();
  });
}

// At most one medium rectangle per bottom corner; both standard banners of a corner may show.
void Ads_Manager::ShowBothLargeBannerBottomLeft() {
  showTwo(&Ads_Manager::LargebannerBLOnceLoaded, &Ads_Manager::LargebannerViewBL, &Ads_Manager::LargeBannerOnceLoaded,
          &Ads_Manager::largebannerView, true);
}
// Prefers slot 4. The fallback is slot 3, which goes by the flag it shares with slot 2.
void Ads_Manager::ShowLargeAdmobConditionalAds() {
  showTwo(&Ads_Manager::LargeBannerOnceLoadedBottomRight, &Ads_Manager::largebannerViewBottomRight,
          &Ads_Manager::LargeBannerOnceLoaded, &Ads_Manager::largebannerViewRight, true);
}
void Ads_Manager::ShowBothSmallBannerBottomLeft() {
  showTwo(&Ads_Manager::SmallbannerBLOnceLoaded, &Ads_Manager::SmallbannerViewBL, &Ads_Manager::LargeTLOnceLoaded,
          &Ads_Manager::largebannerViewTL, false);
}
void Ads_Manager::ShowBothSmallBannerTopLeft() {
  showTwo(&Ads_Manager::SmallbannerTLOnceLoaded, &Ads_Manager::SmallbannerViewTL, &Ads_Manager::SmallBannerOnceLoaded,
          &Ads_Manager::smallbannerView, false);
}
void Ads_Manager::ShowBothSmallBannerTopRight() {
  showTwo(&Ads_Manager::SmallbannerTROnceLoaded, &Ads_Manager::SmallbannerViewTR, &Ads_Manager::levelBannerOnceLaded,
          &Ads_Manager::levelBannerView, false);
}

// ---- Interstitials ----

bool Ads_Manager::loadedOrThrow(const InterstitialRef& ad) {
  // Never created and not yet loaded are kept apart on purpose: the show operations end quietly on
  // both, but isInterstitialLoaded and isInterstitialLoadedAd turn the first into true and the
  // second into false.
  if (!ad) throw engine::EngineFault("interstitial was never created");
  return ad->isLoaded();
}

void Ads_Manager::ShowInterstitial() {
  contain([&] {
    if (!showGuardPasses()) return;
    // Written once the guard has passed but before the ad is asked, so the line in the log records
    // an attempt and not that an interstitial appeared.
    engine().app().log.write(kShowInterstitialLine);
    if (loadedOrThrow(interstitial)) interstitial->show();
  });
}

// The same steps as ShowInterstitial, for slot 12 and with its own log line.
void Ads_Manager::ShowInterstitialLoadAd() {
  contain([&] {
    if (!showGuardPasses()) return;
    engine().app().log.write(kShowInterstitialLoadAdLine);
    if (loadedOrThrow(interstitialLoadAd)) interstitialLoadAd->show();
  });
}

// Prefers slot 12.
void Ads_Manager::ShowInterstitialAds() {
  contain([&] {
    if (!showGuardPasses()) return;
    // Slot 11 gets its turn only when slot 12 exists and is not loaded. If slot 12 was never
    // created, the throw ends the operation here. Neither branch writes a log line.
    if (loadedOrThrow(interstitialLoadAd))
      interstitialLoadAd->show();
    else if (loadedOrThrow(interstitial))
      interstitial->show();
  });
}

// Asks about slot 12; answers true when asking fails (an interstitial that was never created).
bool Ads_Manager::isInterstitialLoaded() {
  try {
    // Not a pure question: before the SDK is initialised, this starts the initialisation and
    // answers false. The answer true for a failure can therefore come only once the guard has been
    // passed.
    if (IsInternetConnection() && CheckInitialization()) return loadedOrThrow(interstitialLoadAd);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

// Asks about slot 11; answers true when asking fails.
bool Ads_Manager::isInterstitialLoadedAd() {
  try {
    if (IsInternetConnection() && CheckInitialization()) return loadedOrThrow(interstitial);
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

// ---- Published ----

std::string Ads_Manager::viewState(const BannerRef& view) {
  // Reads the SDK view and not the loaded flag: "none" means that the slot has no view, and
  // "hidden" covers any existing view that is not on screen, whether it has loaded or not.
  if (!view) return "none";
  return view->onScreen() ? "visible" : "hidden";
}

namespace {
std::string interstitialState(const Ads_Manager::InterstitialRef& ad) {
  if (!ad) return "none";
  // Tested before isLoaded, so an interstitial on screen reports "showing" whatever it says about
  // being loaded.
  if (ad->isShowing()) return "showing";
  return ad->isLoaded() ? "loaded" : "not loaded";
}
}  // namespace

// The names given here are the manager's contract with its callers: runAdMoment reaches the
// operations by these strings alone, so renaming one means changing the lists in the moments table
// as well.
void Ads_Manager::describe(engine::ClassBuilder<Ads_Manager>& c) {
  using M = Ads_Manager;
  c.name("Ads_Manager");

  const std::pair<const char*, void (M::*)()> ops[] = {
      {"InitializeAds", &M::InitializeAds},
      {"RequestBanner", &M::RequestBanner},
      {"RequestLargeBanner", &M::RequestLargeBanner},
      {"RequestLargeBannerRight", &M::RequestLargeBannerRight},
      {"RequestLargeBannerBottomRight", &M::RequestLargeBannerBottomRight},
      {"RequestLargeBannerTL", &M::RequestLargeBannerTL},
      {"RequestLargeBannerBottomLeft", &M::RequestLargeBannerBottomLeft},
      {"RequestSmallBannerBottomLeft", &M::RequestSmallBannerBottomLeft},
      {"RequestSmallBannerTopLeft", &M::RequestSmallBannerTopLeft},
      {"RequestSmallBannerTopRight", &M::RequestSmallBannerTopRight},
      {"RequestLevelBanner", &M::RequestLevelBanner},
      {"RequestInterstitial", &M::RequestInterstitial},
      {"RequestInterstitialLoadAd", &M::RequestInterstitialLoadAd},
      {"DestroySmallBanner", &M::DestroySmallBanner},
      {"DestroyLargeBanner", &M::DestroyLargeBanner},
      {"DestroyLargeBannerRight", &M::DestroyLargeBannerRight},
      {"ShowSmallAdmobBannerTL", &M::ShowSmallAdmobBannerTL},
      {"HideSmallAdmobBannerTL", &M::HideSmallAdmobBannerTL},
      {"ShowSmallAdmobBannerTR", &M::ShowSmallAdmobBannerTR},
      {"HideSmallAdmobBannerTR", &M::HideSmallAdmobBannerTR},
      {"ShowLargeAdmobBannerBL", &M::ShowLargeAdmobBannerBL},
      {"HideLargeAdmobBannerBL", &M::HideLargeAdmobBannerBL},
      {"ShowLargeAdmobBannerBR", &M::ShowLargeAdmobBannerBR},
      {"HideLargeAdmobBannerBR", &M::HideLargeAdmobBannerBR},
      {"ShowLargeAdmobBannerBottomRight", &M::ShowLargeAdmobBannerBottomRight},
      {"HideLargeAdmobBannerBottomRight", &M::HideLargeAdmobBannerBottomRight},
      {"HideLargeBannerBottomRightIfLoaded", &M::HideLargeBannerBottomRightIfLoaded},
      {"ShowSmallAdmobBannerBL", &M::ShowSmallAdmobBannerBL},
      {"HideSmallAdmobBannerBL", &M::HideSmallAdmobBannerBL},
      {"ShowLargeBannerBottomLeft", &M::ShowLargeBannerBottomLeft},
      {"HideLargeBannerBottomLeft", &M::HideLargeBannerBottomLeft},
      {"ShowSmallBannerBottomLeft", &M::ShowSmallBannerBottomLeft},
      {"HideSmallBannerBottomLeft", &M::HideSmallBannerBottomLeft},
      {"ShowSmallBannerTopLeft", &M::ShowSmallBannerTopLeft},
      {"HideSmallBannerTopLeft", &M::HideSmallBannerTopLeft},
      {"HideSmallBannerTopRight", &M::HideSmallBannerTopRight},
      {"ShowBothLargeBannerBottomLeft", &M::ShowBothLargeBannerBottomLeft},
      {"ShowLargeAdmobConditionalAds", &M::ShowLargeAdmobConditionalAds},
      {"ShowBothSmallBannerBottomLeft", &M::ShowBothSmallBannerBottomLeft},
      {"ShowBothSmallBannerTopLeft", &M::ShowBothSmallBannerTopLeft},
      {"ShowBothSmallBannerTopRight", &M::ShowBothSmallBannerTopRight},
      {"ShowInterstitial", &M::ShowInterstitial},
      {"ShowInterstitialLoadAd", &M::ShowInterstitialLoadAd},
      {"ShowInterstitialAds", &M::ShowInterstitialAds},
  };
  for (const auto& [name, fn] : ops) c.op(name, fn);

  // Registered apart from the table above because they return a bool and its entries are void.
  // Calling CheckInitialization by name has its usual effect of starting the SDK if that has not
  // happened yet.
  c.op("IsInternetConnection", &M::IsInternetConnection);
  c.op("CheckInitialization", &M::CheckInitialization);
  c.op("isInterstitialLoaded", &M::isInterstitialLoaded);
  c.op("isInterstitialLoadedAd", &M::isInterstitialLoadedAd);
  // Wrapped in a lambda that drops the returned request, so by name the operation yields nothing.
  c.op("CreateAdRequest", [](M& m, const engine::Args&) { m.CreateAdRequest(); });

  // The handlers, callable by name as if the SDK had raised their event (with no sender).
  auto publishHandler = [&](const char* name, HandlerFn fn) {
    // The null sender works because no handler in this class reads its arguments. One that starts
    // using its sender has to allow for null here. The function pointer is captured by value,
    // since publishHandler's parameters are gone by the time the operation runs.
    c.op(name, [fn](M& m, const engine::Args&) { (m.*fn)(nullptr, EventArgs{}); });
  };
  // Slots 2 and 3 carry the same two handler names, so each of those is registered twice, with the
  // same function both times.
  for (int n = 1; n <= 10; ++n) {
    publishHandler(bannerSlot(n).loadedName, bannerSlot(n).loaded);
    publishHandler(bannerSlot(n).leavingName, bannerSlot(n).leaving);
  }
  for (int n = 11; n <= 12; ++n) {
    const InterstitialSlot& s = interstitialSlot(n);
    publishHandler(s.loadedName, s.loaded);
    publishHandler(s.closedName, s.closed);
    publishHandler(s.leavingName, s.leaving);
  }

  // View fields answer what the player sees of them.
  const std::pair<const char*, BannerRef M::*> views[] = {
      {"smallbannerView", &M::smallbannerView},
      {"largebannerView", &M::largebannerView},
      {"levelBannerView", &M::levelBannerView},
      {"largebannerViewRight", &M::largebannerViewRight},
      {"largebannerViewBottomRight", &M::largebannerViewBottomRight},
      {"largebannerViewTL", &M::largebannerViewTL},
      {"LargebannerViewBL", &M::LargebannerViewBL},
      {"SmallbannerViewBL", &M::SmallbannerViewBL},
      {"SmallbannerViewTL", &M::SmallbannerViewTL},
      {"SmallbannerViewTR", &M::SmallbannerViewTR},
  };
  // The pointer to member is copied into the getter by an init-capture, because the loop variable
  // ends with each pass while the getter lives on. The state is worked out anew at each read.
  for (const auto& [name, field] : views)
    c.value(name,
            std::function<engine::Value(M&)>([field = field](M& m) -> engine::Value { return viewState(m.*field); }));
  c.value("interstitial",
          std::function<engine::Value(M&)>([](M& m) -> engine::Value { return interstitialState(m.interstitial); }));
  c.value("interstitialLoadAd", std::function<engine::Value(M&)>(
                                    [](M& m) -> engine::Value { return interstitialState(m.interstitialLoadAd); }));

  // These flags tell which slots have loaded, while the view values above tell what is on screen;
  // a banner can be loaded and hidden at once.
  c.value("SmallBannerOnceLoaded", &M::SmallBannerOnceLoaded);
  c.value("levelBannerOnceLaded", &M::levelBannerOnceLaded);
  c.value("LargeBannerOnceLoaded", &M::LargeBannerOnceLoaded);
  c.value("LargeBannerOnceLoadedBottomRight", &M::LargeBannerOnceLoadedBottomRight);
  c.value("LargeTLOnceLoaded", &M::LargeTLOnceLoaded);
  c.value("LargebannerBLOnceLoaded", &M::LargebannerBLOnceLoaded);
  c.value("SmallbannerBLOnceLoaded", &M::SmallbannerBLOnceLoaded);
  c.value("SmallbannerTLOnceLoaded", &M::SmallbannerTLOnceLoaded);
  c.value("SmallbannerTROnceLoaded", &M::SmallbannerTROnceLoaded);
  c.value("isAdInitialized", &M::isAdInitialized);
  // Read only in onStart, so a change after that no longer affects which units are requested.
  c.value("enableTestMode", &M::enableTestMode);
  c.value("appID", &M::appID);
  c.value("interstitialID", &M::interstitialID);
  c.value("interstitialLoadAdID", &M::interstitialLoadAdID);
  const std::pair<const char*, std::string M::*> units[] = {
      {"bannerSmallTL", &M::bannerSmallTL}, {"bannerSmallTR", &M::bannerSmallTR},
      {"bannerLargeBL", &M::bannerLargeBL}, {"bannerLargeBR", &M::bannerLargeBR},
      {"bannerSmallBL", &M::bannerSmallBL}, {"bannerLargeBRight", &M::bannerLargeBRight},
      {"LargebannerBL", &M::LargebannerBL}, {"SmallbannerBL", &M::SmallbannerBL},
      {"SmallbannerTL", &M::SmallbannerTL}, {"SmallbannerTR", &M::SmallbannerTR},
  };
  // In test mode these read back the test unit, because onStart overwrites the fields themselves.
  for (const auto& [name, field] : units) c.value(name, field);
  const std::pair<const char*, adsdk::AdPosition M::*> positions[] = {
      {"bannerSmallPositionTL", &M::bannerSmallPositionTL},
      {"bannerSmallPositionTR", &M::bannerSmallPositionTR},
      {"bannerLargePositionBL", &M::bannerLargePositionBL},
      {"bannerLargePositionRight", &M::bannerLargePositionRight},
      {"bannerLargePositionBRight", &M::bannerLargePositionBRight},
      {"bannerLargePositionTL", &M::bannerLargePositionTL},
      {"LargebannerPositionBL", &M::LargebannerPositionBL},
      {"SmallbannerPositionBL", &M::SmallbannerPositionBL},
      {"SmallbannerPositionTL", &M::SmallbannerPositionTL},
      {"SmallbannerPositionTR", &M::SmallbannerPositionTR},
  };
  // Positions are published as the text from positionName, copied into a string, and not as the
  // enum's number.
  for (const auto& [name, field] : positions)
    c.value(name, std::function<engine::Value(M&)>(
                      [field = field](M& m) -> engine::Value { return std::string(adsdk::positionName(m.*field)); }));
}

}  // namespace ads
