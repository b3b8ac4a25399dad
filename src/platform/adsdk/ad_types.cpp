/*
 * Holds the handler lists of ad events and gives each ad object its identity. Construction draws
 * an id and registers the object with the current network, which finds it by that id to deliver
 * events. The destructor takes the entry out again, because the network keeps only a raw pointer.
 */
#include "platform/adsdk/ad_types.h"

#include <algorithm>
#include <atomic>

#include "platform/adsdk/network_core.h"

namespace adsdk {

std::string_view positionName(AdPosition p) {
  switch (p) {
    case AdPosition::TopLeft:
      return "top-left";
    case AdPosition::TopRight:
      return "top-right";
    case AdPosition::BottomLeft:
      return "bottom-left";
    case AdPosition::BottomRight:
      return "bottom-right";
  }
  return "?";
}

void AdEvent::subscribe(Handler h) { handlers_.push_back(std::move(h)); }

bool AdEvent::unsubscribe(const HandlerKey& key) {
  for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
    if (it->key == key) {
      // base() of a reverse iterator points one past its element, hence the std::next. With keys
      // A, B, A, removing A erases the third.
      handlers_.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

bool AdEvent::subscribed(const HandlerKey& key) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.key == key; });
}

void AdEvent::raise(const AdObject& sender, const EventArgs& args) const {
  // A handler may subscribe or unsubscribe while the event runs: the list of this raise is fixed.
  const std::vector<Handler> snapshot = handlers_;
  std::string firstFailure;
  for (const Handler& h : snapshot) {
    try {
      if (h.fn) h.fn(&sender, args);
    } catch (const std::exception& e) {
      // The stored text holds at least ": ", so an empty string reliably means that no handler
      // failed.
      if (firstFailure.empty()) firstFailure = h.key.name + ": " + e.what();
    }
  }
  if (!firstFailure.empty()) throw SdkError(firstFailure);
}

namespace {
std::atomic<uint64_t> g_nextId{1};
}

AdObject::AdObject(std::string unitId) : id_(g_nextId++), unitId_(std::move(unitId)) {
  // An object made while no network is current stays unattached, even if one is installed later.
  if (auto core = detail::currentCore()) core->adopt(*this);
}

AdObject::~AdObject() {
  if (auto core = core_.lock()) core->forget(*this);
}

}  // namespace adsdk
