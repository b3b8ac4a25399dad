// The hand-over of ad events from the SDK's threads to the main thread: a locked queue that any
// thread fills and the main thread drains at the start of each frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/adsdk/ad_types.h"

namespace adsdk {

/// One event on its way to the main thread.
struct Delivery {
  uint64_t target = 0;  // id of the ad object that raises it
  EventKind kind = EventKind::Loaded;
  EventArgs args;
  double due = 0;        // real seconds of the launch from which it may be handed over
  uint64_t arrival = 0;  // set by the queue: arrival order breaks ties of `due`
};

class EventQueue {
 public:
  /// Any thread: queues an event.
  void raise(Delivery d);
  /// The network's worker: queues the answer to job `job` and marks every job up to it answered.
  void answer(uint64_t job, Delivery d);
  /// Main thread: waits until every job up to `job` has been answered, so what a frame hands
  /// over depends on the frame's time only, never on how fast the worker ran.
  void awaitAnswers(uint64_t job);
  /// Main thread: removes and returns the events due by `now`, by due time, then arrival.
  std::vector<Delivery> takeDue(double now);
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<Delivery> queue_;
  uint64_t arrivals_ = 0;
  uint64_t lastAnswer_ = 0;
};

}  // namespace adsdk
