// Inside the SDK: the state one network shares with its ad objects, and the worker that answers
// requests off the main thread. Not for game code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/adsdk/ad_network.h"
#include "platform/adsdk/event_queue.h"
#include "platform/adsdk/screen.h"

namespace adsdk::detail {

/// What the main thread asks of the network's worker.
enum class JobKind { Load, Close, Tap };

/// A job carries everything the worker needs, read on the main thread when it was posted:
/// the worker never reads game state.
struct Job {
  uint64_t seq = 0;
  uint64_t target = 0;
  JobKind kind = JobKind::Load;
  double postedAt = 0;  // real seconds of the launch
  NetworkMode mode = NetworkMode::Fill;
  bool reachable = true;
};

/// The simulated ad server: the event that answers a job, and when it is due.
Delivery serve(const Job& job);

/// Runs jobs off the main thread (a thread on the desktop; the browser build answers at once).
class Worker {
 public:
  virtual ~Worker() = default;
  virtual void post(const Job& job) = 0;
};
std::unique_ptr<Worker> startWorker(EventQueue& queue);

class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(engine::Engine& e, NetworkMode mode);
  ~Core();

  /// Ties a new ad object to this network.
  void adopt(AdObject& o);
  void forget(AdObject& o);
  /// Main thread: asks the worker for the answer to `kind` on `target`.
  void post(const AdObject& target, JobKind kind);
  /// Main thread, start of the frame: hands over the due events to their objects.
  void drain();
  void initialise(const std::string& id);

  engine::Engine& engine;
  NetworkMode mode;
  EventQueue queue;
  Screen screen{*this};
  bool initialised = false;
  std::string appId;
  std::vector<RequestRecord> requests;

 private:
  std::unordered_map<uint64_t, AdObject*> objects_;
  uint64_t posted_ = 0;
  std::unique_ptr<Worker> worker_;  // last: joined before the queue it fills goes
};

/// The current network's shared state, or nullptr.
std::shared_ptr<Core> currentCore();

}  // namespace adsdk::detail
