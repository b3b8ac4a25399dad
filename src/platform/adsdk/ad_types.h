// The advertising SDK's vocabulary: ad sizes, screen places, event data, and handler lists whose
// handlers can be removed one by one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace adsdk {

namespace detail {
class Core;
}

/// A banner's size in density-independent pixels.
struct AdSize {
  int width = 320;
  int height = 50;
  bool operator==(const AdSize&) const = default;
};
/// The predefined standard banner, 320 by 50.
inline constexpr AdSize kStandardBanner{320, 50};
/// The predefined medium rectangle, 300 by 250.
inline constexpr AdSize kMediumRectangle{300, 250};

/// The screen places a banner can be fixed to.
enum class AdPosition { TopLeft, TopRight, BottomLeft, BottomRight };
/// "top-left", "top-right", "bottom-left", "bottom-right".
std::string_view positionName(AdPosition p);

/// What the SDK throws when a call of it fails (refused initialisation, no network installed).
class SdkError : public std::runtime_error {
 public:
  explicit SdkError(const std::string& what) : std::runtime_error(what) {}
};

/// The events an ad object raises.
enum class EventKind { Loaded, FailedToLoad, LeftApplication, Closed };

/// The data that comes with an event.
struct EventArgs {
  std::string message;  // why a load failed; empty otherwise
  uint64_t serial = 0;  // a number the raiser chose (tests tell events apart by it)
};

class AdObject;

/// Who a handler is: its owner and its name. "Remove this handler" finds it by this key.
struct HandlerKey {
  uint64_t owner = 0;
  std::string name;
  bool operator==(const HandlerKey&) const = default;
};

/// A handler of an ad event: called on the main thread with the object that raised the event.
using HandlerFn = std::function<void(const AdObject* sender, const EventArgs& args)>;

struct Handler {
  HandlerKey key;
  HandlerFn fn;
};

/// One event of an ad object: handlers subscribed and unsubscribed one by one, raised on the main thread.
class AdEvent {
 public:
  /// Adds a handler; the same key may be subscribed more than once, as with any event.
  void subscribe(Handler h);
  /// Removes the most recent subscription with this key; false when there was none.
  bool unsubscribe(const HandlerKey& key);
  bool subscribed(const HandlerKey& key) const;
  size_t size() const { return handlers_.size(); }

  /// Calls every handler subscribed when the raise began, in subscription order. A handler that
  /// throws does not stop the others; the first failure is thrown again after the last handler.
  void raise(const AdObject& sender, const EventArgs& args) const;

 private:
  std::vector<Handler> handlers_;
};

/// Base of banner views and interstitials: an id the network routes events by, and a unit id.
/// Ad objects and their events belong to the main thread; only AdNetwork::raiseFromAnyThread and
/// the network's worker touch the hand-over queue from other threads.
class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;
  virtual ~AdObject();

  /// Unique for the whole process; never reused.
  uint64_t id() const { return id_; }
  const std::string& unitId() const { return unitId_; }

 protected:
  explicit AdObject(std::string unitId);
  /// The network this object was created under, or nullptr when there is none (nothing then loads).
  std::shared_ptr<detail::Core> core() const { return core_.lock(); }
  /// Main thread: an event handed over from the network; the object updates itself and raises it.
  virtual void deliver(EventKind kind, const EventArgs& args) = 0;

 private:
  friend class detail::Core;
  std::weak_ptr<detail::Core> core_;
  uint64_t id_;
  std::string unitId_;
};

}  // namespace adsdk
