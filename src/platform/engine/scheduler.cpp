/*
 * Runs delayed calls by name and steps coroutines, both tied to an owning component and timed by
 * the engine's clock. A call takes a slot in a table, is listed under its owner and gets a heap
 * entry; releasing it frees the slot at once, while its entry stays behind and is told apart by
 * its sequence number. Routines are addressed by index, because resuming one may start others and
 * move the list; ended ones stay as empty entries until a sweep removes them.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace engine {

// std::*_heap keep the greatest on top: the greatest here is the call due first.
bool Scheduler::dueLater(const HeapEntry& a, const HeapEntry& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

Scheduler::~Scheduler() { destroyAllRoutines(); }

// ---- Delayed calls ----

void Scheduler::invoke(ComponentId target, std::string op, double due, double interval) {
  uint32_t slot;
  if (!freeCalls_.empty()) {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[slot];
  c.target = target;
  c.op = std::move(op);
  c.due = due;
  c.interval = interval;
  c.seq = seq_++;
  c.pending = true;
  callsOf(target).push_back(slot);
  ++pendingCount_;
  push(slot);
}

void Scheduler::push(uint32_t slot) {
  rebuildHeapIfStale();
  heap_.push_back({calls_[slot].due, calls_[slot].seq, slot});
  std::push_heap(heap_.begin(), heap_.end(), dueLater);
}

Scheduler::HeapEntry Scheduler::pop() {
  std::pop_heap(heap_.begin(), heap_.end(), dueLater);
  HeapEntry h = heap_.back();
  heap_.pop_back();
  return h;
}

// Heaps below 64 entries are left alone. With 40 calls pending, 80 entries are kept and 81 trigger
// the sweep.
void Scheduler::rebuildHeapIfStale() {
  // Released calls leave their entries behind; sweep them once they outnumber the live ones.
  if (heap_.size() < 64 || heap_.size() <= 2 * pendingCount_) return;
  std::erase_if(heap_, [&](const HeapEntry& h) { return !current(h); });
  std::make_heap(heap_.begin(), heap_.end(), dueLater);
}

// The list is found by index alone, so a lookup by component must compare the whole id too. The
// returned reference lasts until a call here grows the table.
std::vector<uint32_t>& Scheduler::callsOf(ComponentId target) {
  if (target.index >= byOwner_.size()) byOwner_.resize(target.index + 1);
  return byOwner_[target.index];
}

void Scheduler::release(uint32_t slot) {
  Call& c = calls_[slot];
  if (!c.pending) return;
  c.pending = false;
  auto& list = callsOf(c.target);
  auto it = std::find(list.begin(), list.end(), slot);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
  freeCalls_.push_back(slot);
  --pendingCount_;
}

void Scheduler::cancel(ComponentId target, std::string_view op) {
  auto& list = callsOf(target);
  // Walks backwards because release moves the last slot into the freed place, and that slot has
  // been checked already.
  for (size_t i = list.size(); i-- > 0;) {
    const Call& c = calls_[list[i]];
    if (c.target == target && c.op == op) release(list[i]);
  }
}

bool Scheduler::isInvoking(ComponentId target, std::string_view op) const {
  if (target.index >= byOwner_.size()) return false;
  for (uint32_t slot : byOwner_[target.index])
    if (calls_[slot].target == target && calls_[slot].op == op) return true;
  return false;
}

void Scheduler::dropCallsOf(ComponentId target) {
  auto& list = callsOf(target);
  for (size_t i = list.size(); i-- > 0;)
    if (calls_[list[i]].target == target) release(list[i]);
}

void Scheduler::dropDeadCalls() {
  for (uint32_t slot = 0; slot < calls_.size(); ++slot)
    if (calls_[slot].pending && !engine_.tryGet(calls_[slot].target)) release(slot);
}

void Scheduler::runDueCalls(double now) {
  std::vector<HeapEntry> due;
  due.swap(due_);
  due.clear();
  // Due calls are gathered before the first one runs, so a repeating call runs at most once a
  // pass, however far behind it is.
  while (!heap_.empty() && heap_.front().due <= now + Time::kEpsilon) {
    HeapEntry h = pop();
    if (current(h)) due.push_back(h);
  }
  for (const HeapEntry& h : due) {
    if (!current(h)) continue;  // cancelled by a call that ran before it
    Call& c = calls_[h.slot];
    Component* comp = engine_.tryGet(c.target);
    if (!comp) {
      release(h.slot);
      continue;
    }
    // The name is copied, and the call rescheduled or released, before it runs: the component may
    // then cancel it or queue new calls, which can reallocate calls_ and leave c dangling.
    std::string op = c.op;
    if (c.interval >= 0) {
      // Due at 1.0 with interval 0.5 and run at 1.2, it is next due at 1.5, not 1.7. An interval
      // of 0 becomes 1e-6 so that the due time still advances.
      c.due += std::max(c.interval, 1e-6);  // overshoot carries forward
      push(h.slot);
    } else {
      release(h.slot);
    }
    engine_.guard(comp, op, [&] { comp->call(op); });
  }
  due_.swap(due);
}

// ---- Routines ----

void Scheduler::startRoutine(ComponentId owner, std::string name, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  routines_.push_back({owner, std::move(name), h, 0, engine_.time().frame});
  resumeRoutine(routines_.size() - 1);
}

void Scheduler::stopRoutinesOf(ComponentId owner) {
  // Only marked, since the caller may be one of these routines, and a coroutine has to be
  // suspended when it is destroyed.
  for (auto& r : routines_)
    if (r.owner == owner && r.handle) r.killed = true;
}

void Scheduler::resumeRoutine(size_t i) {
  Routine::Handle h = routines_[i].handle;
  ComponentId owner = routines_[i].owner;
  std::string name = routines_[i].name;
  h.resume();
  // The routine may have started others: routines_ may have grown.
  auto& p = h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      engine_.logFault(engine_.tryGet(owner), name, e.what());
    } catch (...) {
      engine_.logFault(engine_.tryGet(owner), name, "unknown failure");
    }
  }
  if (p.error || h.done() || routines_[i].killed) {
    h.destroy();
    if (routines_[i].handle == h) routines_[i].handle = {};
    return;
  }
  // Counted from this resume, so lateness is not made up: a 0.5 second wait begun at 1.0 but
  // resumed at 1.52 is followed by one ending at 2.02.
  routines_[i].resumeAt = engine_.time().now + p.seconds;
  routines_[i].frameStarted = engine_.time().frame;
}

void Scheduler::resumeDueRoutines() {
  const Time& t = engine_.time();
  // The count is fixed up front: routines started during the pass have already run their first
  // step and wait for the next pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto& r = routines_[i];
    if (!r.handle) continue;
    if (r.killed || !engine_.tryGet(r.owner)) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    const auto kind = r.handle.promise().wait;
    const bool ready = (kind == WaitKind::Seconds && t.now + Time::kEpsilon >= r.resumeAt) ||
                       (kind == WaitKind::Frame && t.frame > r.frameStarted) || kind == WaitKind::None;
    if (ready) resumeRoutine(i);
  }
  std::erase_if(routines_, [](auto& r) { return !r.handle; });
}

void Scheduler::resumeEndOfFrameRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    auto& r = routines_[i];
    // A routine that waits for the end of the frame again is not resumed twice, as the loop has
    // moved past it.
    if (!r.handle || r.killed || r.handle.promise().wait != WaitKind::EndOfFrame) continue;
    if (!engine_.tryGet(r.owner)) continue;
    resumeRoutine(i);
  }
}

void Scheduler::dropDeadRoutines() {
  // Pending work of the dead is dropped, never run on freed memory.
  for (auto& r : routines_)
    if (r.handle && (r.killed || !engine_.tryGet(r.owner))) {
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(routines_, [](auto& r) { return !r.handle; });
}

void Scheduler::destroyAllRoutines() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
}

}  // namespace engine
