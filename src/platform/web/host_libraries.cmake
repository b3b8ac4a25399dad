# The browser build's stand-ins for the desktop's find_package results. glm and nlohmann-json are
# header-only: the host's copies are seen through a folder of links, so no other host header (libc,
# GL, SQLite) can leak into the wasm build. SQLite is not used there at all; threads are not either.
set(QUORVEL_HOST_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${QUORVEL_HOST_INCLUDE}")
foreach(lib glm nlohmann)
  if(NOT EXISTS "/usr/include/${lib}")
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup first")
  endif()
  file(CREATE_LINK "/usr/include/${lib}" "${QUORVEL_HOST_INCLUDE}/${lib}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${QUORVEL_HOST_INCLUDE}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${QUORVEL_HOST_INCLUDE}")
# Named by the engine's link line; the files that need them are left out of the browser build.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# The engine's faults are C++ exceptions caught where it enters game code; without them a throw aborts.
# The browser's own exceptions (wasm's try and throw): emscripten's older kind sends every call that may
# throw through a JavaScript trampoline, which nearly doubled the time the game takes to load its files.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Emscripten's libc++ 13 has only <experimental/coroutine>, which its clang calls deprecated on every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# No run-time type information: its type names alone were some 130 KB of the wasm (every std::function
# target's among them). Faults still throw and catch (the exceptions keep their own); components are
# found by the engine's class information (Object::find).
add_compile_options(-fno-rtti)
