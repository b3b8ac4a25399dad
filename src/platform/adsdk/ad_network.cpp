#include "platform/adsdk/ad_network.h"

#include <stdexcept>

#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/interstitial.h"
#include "platform/adsdk/network_core.h"
#include "platform/engine/engine.h"

namespace adsdk {

namespace {

/// How each mode answers, as one table: the worker's server and the launch read it.
struct ModeRule {
  NetworkMode mode;
  std::string_view name;
  double latency;  // real seconds from the request to its answer
  bool fills;
  bool refusesInit;
  bool offlineAtLaunch;
};

constexpr ModeRule kModes[] = {
    {NetworkMode::Fill, "fill", 0.0, true, false, false},
    {NetworkMode::Slow, "slow", 2.0, true, false, false},
    {NetworkMode::NoFill, "nofill", 0.0, false, false, false},
    {NetworkMode::InitFail, "initfail", 0.0, true, true, false},
    {NetworkMode::Offline, "offline", 0.0, true, false, true},
};

const ModeRule& rule(NetworkMode m) {
  for (const ModeRule& r : kModes)
    if (r.mode == m) return r;
  return kModes[0];
}

// Frame times are sums of doubles: an answer due "2 s later" must not slip a frame for a rounding.
constexpr double kDueSlack = 1e-9;

AdNetwork* g_current = nullptr;

}  // namespace

std::optional<NetworkMode> parseNetworkMode(std::string_view name) {
  for (const ModeRule& r : kModes)
    if (r.name == name) return r.mode;
  return std::nullopt;
}

std::string knownModes() {
  std::string out;
  for (const ModeRule& r : kModes) {
    if (!out.empty()) out += ", ";
    out += r.name;
  }
  return out;
}

NetworkMode networkMode(std::string_view name) {
  if (auto m = parseNetworkMode(name)) return *m;
  throw std::invalid_argument("unknown ad network mode '" + std::string(name) + "' (known modes: " + knownModes() +
                              ")");
}

std::string_view modeName(NetworkMode m) { return rule(m).name; }

// ---- The worker's side ----

namespace detail {

Delivery serve(const Job& job) {
  Delivery d;
  d.target = job.target;
  d.due = job.postedAt;
  switch (job.kind) {
    case JobKind::Load: {
      const ModeRule& r = rule(job.mode);
      if (!job.reachable) {
        d.kind = EventKind::FailedToLoad;
        d.args.message = "network unreachable";
      } else {
        d.kind = r.fills ? EventKind::Loaded : EventKind::FailedToLoad;
        if (!r.fills) d.args.message = "no fill";
        d.due += r.latency;
      }
      break;
    }
    case JobKind::Close:
      d.kind = EventKind::Closed;
      break;
    case JobKind::Tap:
      d.kind = EventKind::LeftApplication;
      break;
  }
  return d;
}

// ---- The main thread's side ----

Core::Core(engine::Engine& e, NetworkMode m) : engine(e), mode(m), worker_(startWorker(queue)) {}

Core::~Core() {
  worker_.reset();  // joins the thread before the queue it fills goes
}

void Core::adopt(AdObject& o) {
  o.core_ = weak_from_this();
  objects_[o.id()] = &o;
}

void Core::forget(AdObject& o) { objects_.erase(o.id()); }

void Core::post(const AdObject& target, JobKind kind) {
  Job j;
  j.seq = ++posted_;
  j.target = target.id();
  j.kind = kind;
  j.postedAt = engine.time().unscaledNow;
  j.mode = mode;
  j.reachable = engine.app().reachability != engine::Reachability::NotReachable;
  worker_->post(j);
}

void Core::drain() {
  queue.awaitAnswers(posted_);
  std::vector<Delivery> due = queue.takeDue(engine.time().unscaledNow + kDueSlack);
  for (const Delivery& d : due) {
    auto it = objects_.find(d.target);
    if (it == objects_.end()) continue;  // its object is gone: nobody to tell
    AdObject* o = it->second;
    // A handler may let go of the object that raised the event (a closed interstitial replaced).
    std::shared_ptr<AdObject> keep = o->weak_from_this().lock();
    engine.guard(nullptr, "ad event", [&] { o->deliver(d.kind, d.args); });
    if (d.kind == EventKind::Closed) {
      auto& closing = screen.closing_;
      for (auto c = closing.begin(); c != closing.end(); ++c)
        if ((*c)->id() == d.target) {
          closing.erase(c);
          break;
        }
    }
  }
}

void Core::initialise(const std::string& id) {
  if (rule(mode).refusesInit) throw SdkError("the ad network refused to initialise '" + id + "'");
  initialised = true;
  appId = id;
}

std::shared_ptr<Core> currentCore() { return g_current ? g_current->core_ : nullptr; }

}  // namespace detail

// ---- The network object ----

AdNetwork::AdNetwork(engine::Engine& e, NetworkMode mode)
    : core_(std::make_shared<detail::Core>(e, mode)), previous_(g_current) {
  g_current = this;
  if (rule(mode).offlineAtLaunch) e.app().reachability = engine::Reachability::NotReachable;
  std::weak_ptr<detail::Core> weak = core_;
  e.addEventSource([weak, &e] {
    auto c = weak.lock();
    if (!c) return;
    c->drain();
    // A shown interstitial covers the game as a full-screen ad's own screen does on a phone.
    e.setCovered(c->screen.interstitialShowing());
  });
  // The UI lays itself out round the banners on screen, whichever network shows them.
  const engine::Ui& ui = e.ui();
  e.ui().setKeepClear([&ui] { return bannerRects(ui); });
}

AdNetwork::~AdNetwork() {
  if (g_current == this) g_current = previous_;
}

AdNetwork* AdNetwork::current() { return g_current; }
NetworkMode AdNetwork::mode() const { return core_->mode; }
void AdNetwork::setMode(NetworkMode m) { core_->mode = m; }
Screen& AdNetwork::screen() { return core_->screen; }
bool AdNetwork::initialised() const { return core_->initialised; }
const std::string& AdNetwork::appId() const { return core_->appId; }
const std::vector<RequestRecord>& AdNetwork::requests() const { return core_->requests; }
size_t AdNetwork::queuedEvents() const { return core_->queue.size(); }

void AdNetwork::raiseFromAnyThread(uint64_t target, EventKind kind, EventArgs args) {
  Delivery d;
  d.target = target;
  d.kind = kind;
  d.args = std::move(args);
  d.due = 0;  // another thread cannot read the frame's time: due at once
  core_->queue.raise(std::move(d));
}

void initialize(const std::string& appId) {
  auto core = detail::currentCore();
  if (!core) throw SdkError("no ad network is installed");
  core->initialise(appId);
}

}  // namespace adsdk
