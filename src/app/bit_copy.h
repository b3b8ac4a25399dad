// A value's bits as another type of the same size. The browser build's standard library has no
// std::bit_cast yet.
#pragma once

#include <cstring>
#include <type_traits>

namespace app {

template <class To, class From>
To bitCopy(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace app
