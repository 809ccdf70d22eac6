# SPDX-License-Identifier: GPL-3.0-or-later
# Composes the page's 8x8 glyphs from PSF1 console fonts (gzip-compressed) and writes them as a
# C++ source. BASE gives all 256 glyphs; PATCHES ("TO=FROM;...", hex codes) then takes single
# glyphs from PATCH_FONT. Called at build time:
#   cmake -DBASE=... -DPATCH_FONT=... -DPATCHES=... -DOUT=... -DWORK=... -P embed_font.cmake

# The 2048 glyph bytes of an 8x8 PSF1 font, as a string of 4096 hex digits.
function(read_psf1_glyphs font_gz work out_var)
  get_filename_component(work_dir "${work}" DIRECTORY)
  file(MAKE_DIRECTORY "${work_dir}")
  execute_process(COMMAND gzip -dc "${font_gz}" OUTPUT_FILE "${work}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot decompress ${font_gz}")
  endif()
  file(READ "${work}" hex HEX)
  # PSF1: magic 36 04, mode byte, glyph height; the first 256 glyphs follow the header.
  string(SUBSTRING "${hex}" 0 4 magic)
  string(SUBSTRING "${hex}" 6 2 height)
  string(LENGTH "${hex}" length)
  if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "08" OR length LESS 4104)
    message(FATAL_ERROR "${font_gz} is not an 8x8 PSF1 font")
  endif()
  string(SUBSTRING "${hex}" 8 4096 glyphs)
  set(${out_var} "${glyphs}" PARENT_SCOPE)
endfunction()

read_psf1_glyphs("${BASE}" "${WORK}.base" glyphs)
if(PATCHES)
  read_psf1_glyphs("${PATCH_FONT}" "${WORK}.patch" patch_glyphs)
endif()
foreach(patch ${PATCHES})
  if(NOT patch MATCHES "^([0-9A-Fa-f][0-9A-Fa-f])=([0-9A-Fa-f][0-9A-Fa-f])$")
    message(FATAL_ERROR "bad glyph patch ${patch} (want TO=FROM in hex)")
  endif()
  math(EXPR to "0x${CMAKE_MATCH_1} * 16")
  math(EXPR from "0x${CMAKE_MATCH_2} * 16")
  math(EXPR after "${to} + 16")
  string(SUBSTRING "${patch_glyphs}" ${from} 16 glyph)
  string(SUBSTRING "${glyphs}" 0 ${to} head)
  string(SUBSTRING "${glyphs}" ${after} -1 tail)
  set(glyphs "${head}${glyph}${tail}")
endforeach()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs}")
file(WRITE "${OUT}"
  "// Generated from ${BASE} (glyphs ${PATCHES} from ${PATCH_FONT}); do not edit.\n"
  "#include \"platform/font.h\"\n\nnamespace varn {\n"
  "const std::array<std::uint8_t, 2048> kFontGlyphs = {${bytes}};\n"
  "}  // namespace varn\n")
