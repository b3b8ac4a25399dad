# Writes the page's worker (sw.js) for the files in WEB_DIR: their list and a version made of their
# contents, so any changed file makes a new worker and with it a new, whole cache.
#   cmake -DWEB_DIR=build/web -DTEMPLATE=src/platform/web/worker.js -P stamp_worker.cmake
set(files index.html quorvel.js quorvel.wasm quorvel.data manifest.webmanifest
          icon-192.png icon-512.png icon-maskable-512.png privacy.html)
set(sums "")
set(list "")
foreach(f IN LISTS files)
  if(NOT EXISTS "${WEB_DIR}/${f}")
    message(FATAL_ERROR "stamp_worker: ${WEB_DIR}/${f} is missing")
  endif()
  file(SHA256 "${WEB_DIR}/${f}" sum)
  string(APPEND sums "${sum}")
  list(APPEND list "\"${f}\"")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING "${version}" 0 16 version)
list(JOIN list ", " list)
file(READ "${TEMPLATE}" text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
string(REPLACE "@FILES@" "${list}" text "${text}")
file(WRITE "${WEB_DIR}/sw.js" "${text}")
