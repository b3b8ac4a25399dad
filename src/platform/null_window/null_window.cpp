// Builds without a front-end (QUORVEL_FRONTEND=OFF) still link: they run headless only.
#include "platform/engine/frontend.h"

namespace engine {

std::unique_ptr<Frontend> createDesktopFrontend(const FrontendOptions&, std::string& error) {
  error = "this build has no window; run it with --headless or --scenario";
  return nullptr;
}

}  // namespace engine
