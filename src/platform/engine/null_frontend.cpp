/*
 * Reads the steady clock, which never runs backwards, as fractional seconds.
 */
#include "platform/engine/null_frontend.h"

#include <chrono>

namespace engine {

double NullFrontend::seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
