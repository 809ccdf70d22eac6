# Turns a PSF1 console font (gzip-compressed) into a C++ source holding its 256 8x8 glyphs.
# Called at build time: cmake -DFONT_GZ=... -DOUT=... -DWORK=... -P embed_font.cmake
get_filename_component(work_dir "${WORK}" DIRECTORY)
file(MAKE_DIRECTORY "${work_dir}")
execute_process(COMMAND gzip -dc "${FONT_GZ}" OUTPUT_FILE "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot decompress ${FONT_GZ}")
endif()
file(READ "${WORK}" hex HEX)
string(SUBSTRING "${hex}" 0 8 header)
# PSF1: magic 36 04, mode byte, glyph height; 256 glyphs when bit 0 of mode is clear.
string(SUBSTRING "${header}" 0 4 magic)
string(SUBSTRING "${header}" 6 2 height)
if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "08")
  message(FATAL_ERROR "${FONT_GZ} is not an 8x8 PSF1 font (header ${header})")
endif()
string(SUBSTRING "${hex}" 8 4096 glyphs)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs}")
file(WRITE "${OUT}" "// Generated from ${FONT_GZ}; do not edit.\n#include \"platform/font.h\"\n\n"
  "namespace varn {\nconst std::array<std::uint8_t, 2048> kFontGlyphs = {${bytes}};\n}  // namespace varn\n")
