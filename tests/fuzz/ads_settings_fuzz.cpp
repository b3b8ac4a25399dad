// ads.json: any bytes either read as settings or fail with AdsSettingsError.
#include "content/ads_settings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    content::loadAdsSettings(fuzz::inputFile(data, size, "ads.json"));
  } catch (const content::AdsSettingsError&) {
  }
  return 0;
}
