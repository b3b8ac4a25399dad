/*
 * One mutex guards the queue, the arrival counter and the last answered job. The main thread calls
 * awaitAnswers and then takeDue, so answers already owed are queued before the due ones are
 * picked.
 */
#include "platform/adsdk/event_queue.h"

#include <algorithm>

namespace adsdk {

void EventQueue::raise(Delivery d) {
  std::lock_guard lock(mutex_);
  d.arrival = ++arrivals_;
  queue_.push_back(std::move(d));
}

void EventQueue::answer(uint64_t job, Delivery d) {
  {
    std::lock_guard lock(mutex_);
    d.arrival = ++arrivals_;
    queue_.push_back(std::move(d));
    // Set under the same lock as the push, so a woken waiter is sure to find the event queued.
    lastAnswer_ = std::max(lastAnswer_, job);
  }
  answered_.notify_all();
}

void EventQueue::awaitAnswers(uint64_t job) {
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [&] { return lastAnswer_ >= job; });
}

std::vector<Delivery> EventQueue::takeDue(double now) {
  std::vector<Delivery> due;
  {
    std::lock_guard lock(mutex_);
    // With due times 2.0, 0.5 and 0 at now = 1, this takes 0.5 and 0 and leaves 2.0 queued; the
    // sort then puts 0 first.
    auto notDue = std::stable_partition(queue_.begin(), queue_.end(), [&](const Delivery& d) { return d.due <= now; });
    due.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(notDue));
    queue_.erase(queue_.begin(), notDue);
  }
  std::sort(due.begin(), due.end(), [](const Delivery& a, const Delivery& b) {
    return a.due != b.due ? a.due < b.due : a.arrival < b.arrival;
  });
  return due;
}

size_t EventQueue::size() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace adsdk
