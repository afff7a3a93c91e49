# The browser build's settings, read by the top CMakeLists.txt when the
# compiler is emscripten's (scripts/build-web.sh configures it).
#
#   RAINTREE_WEB_SDL   the folder scripts/web-sdl.sh installed SDL2, SDL2_image
#                      and SDL2_mixer to (include/, lib/)
#
# The SDL libraries are linked by their file paths: a -lSDL2_mixer or
# -sUSE_SDL=2 would ask for the compiler's downloadable ports instead.

set(RAINTREE_WEB_SDL "" CACHE PATH "SDL2, SDL2_image and SDL2_mixer built for the browser (scripts/web-sdl.sh)")
if(NOT EXISTS "${RAINTREE_WEB_SDL}/lib/libSDL2.a")
  message(FATAL_ERROR "RAINTREE_WEB_SDL must name the folder of scripts/web-sdl.sh (no lib/libSDL2.a in '${RAINTREE_WEB_SDL}')")
endif()

add_library(raintree_sdl INTERFACE)
target_include_directories(raintree_sdl INTERFACE ${RAINTREE_WEB_SDL}/include/SDL2 ${RAINTREE_WEB_SDL}/include)
target_link_libraries(raintree_sdl INTERFACE
  ${RAINTREE_WEB_SDL}/lib/libSDL2_mixer.a
  ${RAINTREE_WEB_SDL}/lib/libSDL2_image.a
  ${RAINTREE_WEB_SDL}/lib/libSDL2.a)

set(RAINTREE_WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/web)

# The game as raintree.js and raintree.wasm, for web/index.html.
function(raintree_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    # SDL's audio resumes the page's audio context at the first click or key
    # with $autoResumeAudioContext and $dynCall; without them Mix_OpenAudio
    # fails. Read from a file: their dollar signs do not survive the build
    # tool's quoting.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${RAINTREE_WEB_PAGE_DIR}/library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "--pre-js=${RAINTREE_WEB_PAGE_DIR}/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${RAINTREE_WEB_PAGE_DIR}/pre.js)
endfunction()
