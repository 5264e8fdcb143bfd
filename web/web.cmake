# The browser build (Emscripten): the program with the web host, packed with
# its data files into barrelhaven.html/.js/.wasm/.data. Used by web/build.sh;
# the native build never reads this file.
if(NOT BH_WEB_DATA OR NOT EXISTS ${BH_WEB_DATA}/barhav.cfg)
  message(FATAL_ERROR "BH_WEB_DATA must name a folder holding the game's data files "
                      "(a native build folder after assetgen ran)")
endif()

file(GLOB_RECURSE BH_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER BH_WEB_SOURCES EXCLUDE REGEX "/src/main\\.cpp$")
list(FILTER BH_WEB_SOURCES EXCLUDE REGEX "/src/host/sdl/")

add_executable(barrelhaven ${BH_WEB_SOURCES})
target_include_directories(barrelhaven PRIVATE ${CMAKE_SOURCE_DIR}/src
                                               ${CMAKE_SOURCE_DIR}/src/host/web/zlib)
# Optimised for size: the page downloads and compiles every byte of it.
target_compile_options(barrelhaven PRIVATE ${BH_WARNINGS} -Os)
target_compile_definitions(barrelhaven PRIVATE BARRELHAVEN_VERSION="${PROJECT_VERSION}"
  BARRELHAVEN_DATADIR="/data")
set_target_properties(barrelhaven PROPERTIES SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(BH_WEB_DATA_FILES barhav.cfg barhav.pal barhav.fnt barhav.ttl barhav.til barhav16.til
    barhav4.til barhav.tbl bhchop.spr bhchop4.spr bhtruck.spr barhav.hlp
    1-first-barrel.chl 2-a-month-at-a-margin.chl 3-premium-grade.chl
    4-heavy-through-a-rise.chl 5-a-year-with-a-unit-down.chl 6-the-planners-test.chl)
set(BH_WEB_STAGE ${CMAKE_BINARY_DIR}/data)
file(MAKE_DIRECTORY ${BH_WEB_STAGE})
foreach(f ${BH_WEB_DATA_FILES})
  configure_file(${BH_WEB_DATA}/${f} ${BH_WEB_STAGE}/${f} COPYONLY)
endforeach()
# The page's icon, beside it (web/shell.html names them).
foreach(size 16 32)
  configure_file(${BH_WEB_DATA}/barrelhaven-${size}.png ${CMAKE_BINARY_DIR}/barrelhaven-${size}.png COPYONLY)
endforeach()

# The data files are packed compressed (LZ4, read-only, unpacked as they are
# read): the title picture and the tiles shrink to a fraction.
target_link_options(barrelhaven PRIVATE
  -Oz -sLZ4
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sMINIFY_HTML=0 -sFORCE_FILESYSTEM -lidbfs.js
  "SHELL:--preload-file ${BH_WEB_STAGE}@/data"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/host.js"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
set_property(TARGET barrelhaven APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/host.js ${CMAKE_SOURCE_DIR}/web/shell.html)
