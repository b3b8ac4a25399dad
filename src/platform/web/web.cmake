# The browser build (emcmake): the same libraries as the desktop, drawn by the same renderer, UI
# painter and sound output through WebGL 2 and emscripten's OpenAL; progress in the browser's IndexedDB.
# Included from src/CMakeLists.txt in place of the desktop front-end.

# The page's entry point (app/web), launch store (app/web_store) and own code (platform/web) are rows of
# the layer table (src/CMakeLists.txt), as are the renderer and the sound output it shares with the desktop.

# The page: quorvel.js, quorvel.wasm and quorvel.data (content/ and the font) beside our own index.html,
# its manifest and icons, and the worker that keeps them for offline play (sw.js).
set(web_font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
# A subset of the font is all the page needs, some 15 KB instead of 760 KB: printable ASCII and the
# letters the game's texts use (every player-visible text is in content/strings). Its glyphs are placed
# one by one (no kerning or shaping, which ImGui and the text fit never read), so the layout tables and
# the names go too. Without Debian's fonttools the whole font goes in.
find_program(PYFTSUBSET pyftsubset)
if(PYFTSUBSET)
  set(web_font_subset "${CMAKE_BINARY_DIR}/font/DejaVuSans-subset.ttf")
  file(GLOB web_string_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/strings/*.json")
  list(TRANSFORM web_string_files PREPEND "--text-file=" OUTPUT_VARIABLE web_text_args)
  add_custom_command(OUTPUT "${web_font_subset}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/font"
    COMMAND ${PYFTSUBSET} "${web_font}" --unicodes=U+0020-007E ${web_text_args} --no-hinting --layout-features= --drop-tables+=GPOS,GSUB,GDEF,kern,FFTM --name-IDs=
            "--output-file=${web_font_subset}"
    DEPENDS "${web_font}" ${web_string_files} VERBATIM)
  add_custom_target(quorvel_web_font DEPENDS "${web_font_subset}")
  add_dependencies(quorvel quorvel_web_font)
  set(web_font "${web_font_subset}")
endif()
target_link_libraries(quorvel PRIVATE quorvel_web)
# emmalloc: the small allocator (the game allocates at scene loads, not per frame).
target_link_options(quorvel PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -lopenal
  -sMALLOC=emmalloc
  # Less of emscripten's script: every browser with WebGL 2 has a TextDecoder; the game reads GL errors
  # from the context itself, lists extensions by their WebGL names and never long-jumps.
  -sTEXTDECODER=2 -sGL_POOL_TEMP_BUFFERS=0 -sGL_TRACK_ERRORS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sSUPPORT_LONGJMP=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_quorvel_scene,_quorvel_rect,_quorvel_value,_quorvel_time_scale,_quorvel_frames,_quorvel_screen,_quorvel_reachable,_quorvel_notice"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/packed/content@/content"
  "SHELL:--preload-file ${web_font}@/font.ttf"
  # The progress store opens and is read while the files load, before main() (page_store.js).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/page_store.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/page_share.js")
# The page's script through the optimising minifier (a third of its size), where scripts/setup installed
# it: its names for the page's own functions are declared in page_externs.js.
find_program(QUORVEL_CLOSURE_COMPILER google-closure-compiler PATHS "${CMAKE_SOURCE_DIR}/build/deps/web-tools/node_modules/.bin"
             NO_DEFAULT_PATH)
if(QUORVEL_CLOSURE_COMPILER)
  target_link_options(quorvel PRIVATE --closure 1
                      "--closure-args=--externs=${CMAKE_SOURCE_DIR}/src/platform/web/page_externs.js")
  set_property(TARGET quorvel PROPERTY RULE_LAUNCH_LINK
               "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${QUORVEL_CLOSURE_COMPILER}")
else()
  message(STATUS "web: no script minifier in build/deps/web-tools (scripts/setup); the page's script stays larger")
endif()
# A changed data file or page packs again.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
# The page's data holds a copy of content/ with its JSON squeezed and without the notes on levels (some
# 4 KB of the download); only changed files are written again.
find_program(QUORVEL_NODE node REQUIRED)
add_custom_target(quorvel_web_content
  COMMAND ${QUORVEL_NODE} "${CMAKE_SOURCE_DIR}/src/platform/web/tools/pack_content.mjs"
          "${CMAKE_SOURCE_DIR}/content" "${CMAKE_BINARY_DIR}/packed/content"
  DEPENDS ${web_content} "${CMAKE_SOURCE_DIR}/src/platform/web/tools/pack_content.mjs" VERBATIM)
add_dependencies(quorvel quorvel_web_content)
set(web_page_dir "${CMAKE_SOURCE_DIR}/src/platform/web")
set_property(TARGET quorvel APPEND PROPERTY LINK_DEPENDS "${web_page_dir}/index.html" "${web_page_dir}/manifest.webmanifest"
             "${web_page_dir}/worker.js" "${web_page_dir}/stamp_worker.cmake" "${web_page_dir}/page_externs.js"
             "${web_page_dir}/page_store.js" "${web_page_dir}/page_share.js" "${web_page_dir}/page_texts.cmake"
             "${CMAKE_SOURCE_DIR}/cmake/write_if_changed.cmake" "${web_font}"
             ${web_content})

# The home-screen icons, drawn by a small program built for this machine (not for the browser).
find_program(QUORVEL_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(web_icon_tool "${CMAKE_BINARY_DIR}/tools/draw_icons")
set(web_icons "${CMAKE_BINARY_DIR}/icon-192.png" "${CMAKE_BINARY_DIR}/icon-512.png"
              "${CMAKE_BINARY_DIR}/icon-maskable-512.png")
add_custom_command(OUTPUT "${web_icon_tool}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/tools"
  COMMAND ${QUORVEL_HOST_CXX} -std=c++17 -O2 "${web_page_dir}/tools/draw_icons.cpp" -o "${web_icon_tool}" -lz
  DEPENDS "${web_page_dir}/tools/draw_icons.cpp" VERBATIM)
# pngquant packs them in a palette of their colours: less than half the bytes, no visible change.
find_program(PNGQUANT pngquant)
set(web_icon_pack "")
if(PNGQUANT)
  set(web_icon_pack COMMAND ${PNGQUANT} --force --ext .png --speed 1 --strip ${web_icons})
endif()
add_custom_command(OUTPUT ${web_icons}
  COMMAND "${web_icon_tool}" "${CMAKE_BINARY_DIR}"
  ${web_icon_pack}
  DEPENDS "${web_icon_tool}" VERBATIM)
add_custom_target(quorvel_web_icons DEPENDS ${web_icons})
add_dependencies(quorvel quorvel_web_icons)
set_property(TARGET quorvel APPEND PROPERTY LINK_DEPENDS ${web_icons})

# A second size pass over the linked wasm (emscripten's own pass leaves about 1% more), with only the
# features the linked module uses (its exceptions among them).
find_program(WASM_OPT wasm-opt)
set(web_wasm_pass "")
if(WASM_OPT)
  set(web_wasm_pass COMMAND ${WASM_OPT} -Oz --converge --mvp-features --enable-mutable-globals --enable-exception-handling
                    --zero-filled-memory
                    "${CMAKE_BINARY_DIR}/quorvel.wasm" -o "${CMAKE_BINARY_DIR}/quorvel.wasm")
endif()
# The page (with its texts from content/strings), its manifest and the game's own pages beside the game's
# files, then the worker stamped with their contents.
add_custom_command(TARGET quorvel POST_BUILD
  ${web_wasm_pass}
  COMMAND ${CMAKE_COMMAND} "-DSTRINGS=${CMAKE_SOURCE_DIR}/content/strings" "-DTEMPLATE=${web_page_dir}/index.html"
          "-DOUT=${CMAKE_BINARY_DIR}/index.html" -P "${web_page_dir}/page_texts.cmake"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${web_page_dir}/manifest.webmanifest"
          "${CMAKE_BINARY_DIR}/manifest.webmanifest"
  # The game's own pages (the privacy policy) are pages of the site, beside the game's page.
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/content/privacy.html"
          "${CMAKE_BINARY_DIR}/privacy.html"
  COMMAND ${CMAKE_COMMAND} "-DWEB_DIR=${CMAKE_BINARY_DIR}" "-DTEMPLATE=${web_page_dir}/worker.js"
          -P "${web_page_dir}/stamp_worker.cmake")

# The browser code's own tests, in wasm under node (-DQUORVEL_WEB_TESTS=ON; scripts/web --test).
option(QUORVEL_WEB_TESTS "Build the browser code's tests (wasm, run under node)" OFF)
if(QUORVEL_WEB_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  file(GLOB web_test_srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/platform/web/*_test.cpp")
  add_executable(web_tests ${web_test_srcs} "${CMAKE_SOURCE_DIR}/src/platform/web/indexed_db_store.cpp"
                 "${CMAKE_SOURCE_DIR}/src/platform/engine/guarded_store.cpp"
                 "${CMAKE_SOURCE_DIR}/src/platform/web/key_names.cpp")
  target_include_directories(web_tests PRIVATE "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(web_tests PRIVATE gtest_main)
  target_compile_options(web_tests PRIVATE -w)  # googletest's macros under clang's -Wextra
  target_link_options(web_tests PRIVATE -sENVIRONMENT=node -sEXPORTED_FUNCTIONS=_main,_malloc,_free
                      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/platform/web/page_store_stand_in.js")
  set_target_properties(web_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
endif()
