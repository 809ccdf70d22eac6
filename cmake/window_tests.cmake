# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the glyphs and of the window backend's pure parts.

# The glyph test reads the console fonts the page's glyphs are composed from.
find_package(ZLIB REQUIRED)
target_link_libraries(varn_tests PRIVATE ZLIB::ZLIB)
target_compile_definitions(varn_tests PRIVATE VARN_FONT_BASE="${VARN_FONT_BASE}"
                                              VARN_FONT_PATCH="${VARN_FONT_PATCH}")

# The SDL key translation needs SDL's key constants only, not the library.
if(VARN_WINDOW)
  add_executable(varn_sdl_keys_tests tests/sdl/sdl_keys_test.cpp platform/sdl/sdl_keys.cpp)
  target_include_directories(varn_sdl_keys_tests PRIVATE
                             $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(varn_sdl_keys_tests PRIVATE varn_core GTest::gtest_main)
  gtest_discover_tests(varn_sdl_keys_tests DISCOVERY_TIMEOUT 60)
endif()
