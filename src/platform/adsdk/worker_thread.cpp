// The desktop's worker: a thread of its own answers the network's jobs, as a real SDK's thread would.
#if !defined(__EMSCRIPTEN__)
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/adsdk/network_core.h"

namespace adsdk::detail {

namespace {

class ThreadWorker final : public Worker {
 public:
  explicit ThreadWorker(EventQueue& queue) : queue_(queue), thread_([this] { run(); }) {}

  ~ThreadWorker() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void post(const Job& job) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(job);
    }
    wake_.notify_one();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and every job answered
      std::deque<Job> batch;
      batch.swap(jobs_);
      lock.unlock();
      for (const Job& j : batch) queue_.answer(j.seq, serve(j));
      lock.lock();
    }
  }

  EventQueue& queue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything it uses exists
};

}  // namespace

std::unique_ptr<Worker> startWorker(EventQueue& queue) { return std::make_unique<ThreadWorker>(queue); }

}  // namespace adsdk::detail
#endif
