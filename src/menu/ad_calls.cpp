#include "menu/ad_calls.h"

#include "ads/ads_manager.h"

namespace menu {

void callAdManager(std::initializer_list<const char*> ops) {
  // Called by published name, so the lists stay data beside the menu's own steps.
  ads::Ads_Manager* manager = ads::Ads_Manager::liveInstance();
  if (!manager) return;
  for (const char* op : ops) manager->call(op);
}

}  // namespace menu
