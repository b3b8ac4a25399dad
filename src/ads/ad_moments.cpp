#include "ads/ad_moments.h"

#include "ads/ads_manager.h"
#include "platform/engine/engine.h"

namespace ads {

std::span<const char* const> adOperations(const AdMoment& m) {
  size_t n = 0;
  while (n < m.operations.size() && m.operations[n]) ++n;
  return {m.operations.data(), n};
}

void runAdMoment(const AdMoment& m) {
  // Through the class-wide handle, then by published name: the moments share only names with the manager.
  engine::Component* manager = Ads_Manager::Instance.id.tryGet();
  if (manager && (manager->destroyed() || manager->object().destroyed())) manager = nullptr;
  if (!manager) {
    engine::require(m.missing == WhenMissing::Skip, "no advertising manager");
    return;
  }
  for (const char* op : adOperations(m)) manager->call(op);
}

}  // namespace ads
