// The browser's worker: no threads there, so each job is answered as it is posted; the answer
// still waits in the queue for the next frame's hand-over.
#if defined(__EMSCRIPTEN__)
#include "platform/adsdk/network_core.h"

namespace adsdk::detail {

namespace {
class InlineWorker final : public Worker {
 public:
  explicit InlineWorker(EventQueue& queue) : queue_(queue) {}
  void post(const Job& job) override { queue_.answer(job.seq, serve(job)); }

 private:
  EventQueue& queue_;
};
}  // namespace

std::unique_ptr<Worker> startWorker(EventQueue& queue) { return std::make_unique<InlineWorker>(queue); }

}  // namespace adsdk::detail
#endif
