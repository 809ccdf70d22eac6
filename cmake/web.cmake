# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build (configured with emcmake): varn.html, one file with the wasm inside.
# Emscripten's JS optimizer finds Debian's acorn only through NODE_PATH (set by the Makefile).
list(FILTER core_sources EXCLUDE REGEX "platform/process\\.cpp$")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_library(varn_core STATIC ${core_sources} "${font_cpp}")
target_include_directories(varn_core PUBLIC "${CMAKE_SOURCE_DIR}")
include(cmake/plan.cmake)
# The plan throws nothing and is never on the way of the program's end (an exception).
target_compile_options(varn_plan PRIVATE -fno-exceptions)
# Nor are the tournament model, the file formats and the drawing of the results screens, which
# call nothing that waits or ends the program; without unwinding tables they stay small.
file(GLOB no_unwinding CONFIGURE_DEPENDS tournament/*.cpp formats/*.cpp screen/results_*.cpp
  screen/table_screen.cpp)
set_source_files_properties(${no_unwinding} TARGET_DIRECTORY varn_core PROPERTIES
  COMPILE_OPTIONS -fno-exceptions)

set(web_dir "${CMAKE_SOURCE_DIR}/platform/web")
add_executable(varn
  "${CMAKE_SOURCE_DIR}/apps/varn_web.cpp" "${web_dir}/web_platform.cpp" "${web_dir}/dom_keys.cpp"
  "${web_dir}/web_process.cpp")
target_link_libraries(varn PRIVATE varn_plan)
set_target_properties(varn PROPERTIES SUFFIX ".html")
# Asyncify lets a stop for input yield to the browser in the middle of the program; its stack
# holds the frames of a wait as deep as a save's pause. One file, the wasm inside, so that it
# opens from disk. The folder is IndexedDB-backed; callMain starts the program again.
# never_waits.txt names code that is never on the stack at a wait, so Asyncify leaves it as it
# is, by namespace where it can: the tournament model, the file formats and the plan (called
# from the page between two waits), the bridge from the state to the model, the page, and the C
# and C++ libraries, which call back into none of the program's waiting code. A function that
# waits belongs in none of these. It keeps varn.html under the size the browser test allows.
target_link_options(varn PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=@${web_dir}/never_waits.txt"
  -sSINGLE_FILE -sMINIFY_HTML=0 -sENVIRONMENT=web -sINITIAL_MEMORY=16MB
  -sMALLOC=emmalloc -sSUPPORT_LONGJMP=0 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=callMain,UTF8ToString
  "--shell-file=${web_dir}/shell.html")
set_property(TARGET varn APPEND PROPERTY LINK_DEPENDS "${web_dir}/shell.html"
  "${web_dir}/never_waits.txt" "${web_dir}/pack_wasm.py")
# The wasm inside is stored gzip-compressed; the page unpacks it as it compiles.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET varn POST_BUILD
  COMMAND Python3::Interpreter "${web_dir}/pack_wasm.py" "$<TARGET_FILE:varn>" VERBATIM)
