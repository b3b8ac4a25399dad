// The SDK's entry point and the simulated ad network behind it. The network answers on a worker
// thread, as a real SDK may; its events reach the handlers on the main thread, at the start of a
// frame, through the engine's platform-event step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/ad_types.h"
#include "platform/adsdk/screen.h"

namespace engine {
class Engine;
}

namespace adsdk {

namespace detail {
std::shared_ptr<Core> currentCore();
}

/// How the simulated network behaves. Latency counts real seconds, so a stopped game clock does
/// not hold ads back.
enum class NetworkMode {
  Fill,      // every request loads on the next frame
  Slow,      // every request loads 2 s after it was made
  NoFill,    // nothing ever loads
  InitFail,  // the initialisation is refused
  Offline,   // the device has no network at launch (as a launch with the network off)
};

/// The mode named `name` ("fill", "slow", "nofill", "initfail", "offline"), or nothing.
std::optional<NetworkMode> parseNetworkMode(std::string_view name);
/// The mode named `name`; throws std::invalid_argument naming the known modes otherwise.
NetworkMode networkMode(std::string_view name);
std::string_view modeName(NetworkMode m);
/// "fill, slow, nofill, initfail, offline".
std::string knownModes();

/// One load asked of the network, in the order asked.
struct RequestRecord {
  bool banner = true;  // false: an interstitial
  std::string unitId;
  AdSize size;          // banners only
  AdPosition position;  // banners only
  uint64_t target = 0;  // the ad object's id
};

/// The simulated network of one launch. While it lives it is the current network: the SDK's
/// objects created meanwhile are served by it. It must not outlive its engine's frames.
class AdNetwork {
 public:
  /// Registers the hand-over with `e`'s platform-event step; "offline" makes `e` unreachable now.
  explicit AdNetwork(engine::Engine& e, NetworkMode mode = NetworkMode::Fill);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  /// The network installed last and still alive, or nullptr.
  static AdNetwork* current();

  NetworkMode mode() const;
  /// Applies to requests made from now on.
  void setMode(NetworkMode m);
  Screen& screen();

  /// Whether initialise was called and accepted, and with which application id.
  bool initialised() const;
  const std::string& appId() const;
  const std::vector<RequestRecord>& requests() const;
  /// Events raised and not yet handed over.
  size_t queuedEvents() const;

  /// Any thread: raises an event of the ad object `target` as the SDK's own threads do; it is
  /// handed over at the start of the next frame.
  void raiseFromAnyThread(uint64_t target, EventKind kind, EventArgs args = {});

 private:
  friend std::shared_ptr<detail::Core> detail::currentCore();
  std::shared_ptr<detail::Core> core_;
  AdNetwork* previous_ = nullptr;
};

/// Initialises the SDK with the game's application id. Throws SdkError when the network refuses
/// (mode "initfail") or when no network is installed.
void initialize(const std::string& appId);

}  // namespace adsdk
