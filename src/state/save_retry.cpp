/*
 * Flushes the three stores at intervals from an object that outlives scene loads and destroys
 * itself once all three succeed. After that, start can create a new one.
 */
#include "state/save_retry.h"

#include "platform/engine/engine.h"

namespace state {

void SaveRetry::describe(engine::ClassBuilder<SaveRetry>& c) { c.name("SaveRetry"); }

void SaveRetry::start(engine::Engine& e) {
  if (!e.liveComponents<SaveRetry>().empty()) return;
  engine::ObjectRef o = e.createObject("SaveRetry");
  o->add<SaveRetry>().next = e.time().unscaledNow + kIntervalSeconds;
  e.keepAcrossLoads(o);
}

void SaveRetry::onUpdate() {
  engine::Engine& e = engine();  // the component's own engine
  if (e.time().unscaledNow < next) return;
  next = e.time().unscaledNow + kIntervalSeconds;
  // Separate variables make all three flushes run; chaining the calls with && would skip the later
  // stores after one failure.
  const bool progressSaved = e.store().flushPending();
  const bool preferencesSaved = e.preferences().flushPending();
  const bool recordsSaved = e.records().flushPending();
  if (progressSaved && preferencesSaved && recordsSaved) e.destroy(objectRef());
}

}  // namespace state
