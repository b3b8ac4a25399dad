// Delayed calls, repeated calls and routines, all counting game time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace engine {

class Engine;

/// Pending calls sit in a heap keyed by due time, so a frame with nothing due costs one comparison;
/// each component's pending calls are also listed by owner, for cancel by name.
class Scheduler {
 public:
  explicit Scheduler(Engine& e) : engine_(e) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs `op` on `target` at game time `due`, then every `interval` seconds when interval >= 0.
  void invoke(ComponentId target, std::string op, double due, double interval);
  void cancel(ComponentId target, std::string_view op);
  bool isInvoking(ComponentId target, std::string_view op) const;
  size_t pendingCalls() const { return pendingCount_; }
  /// Drops every pending call of a component that is going away.
  void dropCallsOf(ComponentId target);
  /// Drops the pending calls whose component is gone (after a scene unload).
  void dropDeadCalls();
  /// Runs the calls due by `now`, in the order they fall due; calls added meanwhile wait for a later frame.
  void runDueCalls(double now);

  void startRoutine(ComponentId owner, std::string name, Routine routine);
  /// Stops the routines of a component (the frame of one running right now is freed once it has suspended).
  void stopRoutinesOf(ComponentId owner);
  /// Resumes the routines whose wait for seconds or for a frame is over.
  void resumeDueRoutines();
  void resumeEndOfFrameRoutines();
  /// Frees the frames of stopped routines and of those whose owner is gone.
  void dropDeadRoutines();
  void destroyAllRoutines();
  size_t runningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    ComponentId target;
    std::string op;
    double due = 0;
    double interval = -1;  // < 0: once
    uint64_t seq = 0;      // ties of equal due time run in the order the calls were made
    bool pending = false;
  };
  struct HeapEntry {
    double due;
    uint64_t seq;
    uint32_t slot;
  };
  struct RunningRoutine {
    ComponentId owner;
    std::string name;
    Routine::Handle handle;
    double resumeAt = 0;
    uint64_t frameStarted = 0;
    bool killed = false;  // stopped while it may be running: destroyed at the next safe point
  };

  static bool dueLater(const HeapEntry& a, const HeapEntry& b);
  bool current(const HeapEntry& h) const { return calls_[h.slot].pending && calls_[h.slot].seq == h.seq; }
  void push(uint32_t slot);
  HeapEntry pop();
  void release(uint32_t slot);
  void rebuildHeapIfStale();
  std::vector<uint32_t>& callsOf(ComponentId target);
  void resumeRoutine(size_t i);

  Engine& engine_;
  std::vector<Call> calls_;
  std::vector<uint32_t> freeCalls_;
  std::vector<HeapEntry> heap_;                 // may hold entries of released calls, skipped when they surface
  std::vector<std::vector<uint32_t>> byOwner_;  // component slot index -> its pending call slots
  size_t pendingCount_ = 0;
  uint64_t seq_ = 0;
  std::vector<HeapEntry> due_;  // reused each frame
  std::vector<RunningRoutine> routines_;
};

}  // namespace engine
