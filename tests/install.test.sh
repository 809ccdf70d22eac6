#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `make install` puts on a machine: installs the build into a scratch DESTDIR, then runs
# the installed varn-headless (--version and a short draw), validates the menu entry, the
# AppStream data and the man pages as installed, checks that the icons are the title letters of
# the main screen at every size, and that only varn-headless links libpng.
# Usage: install.test.sh BUILD_DIR. Exit 77 (skipped) for a build without the installed files.
set -euo pipefail

build=$(cd "${1:?usage: install.test.sh BUILD_DIR}" && pwd)
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

skip() {
  echo "skipped: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[[ -f $build/install-files/changelog.gz ]] || skip "$build holds a partial build"
for tool in desktop-file-validate appstreamcli mandoc readelf convert compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
prefix=/opt/varn-test
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
root=$dest$prefix

# --- The files ---------------------------------------------------------------------------------
programs=(varn-headless)
for program in varn varn-plan; do
  [[ -x $build/$program ]] && programs+=("$program")
done
expected=()
for program in "${programs[@]}"; do
  expected+=("bin/$program" "share/man/man1/$program.1.gz")
done
expected+=(share/doc/varn/copyright share/doc/varn/changelog.gz)
if [[ -x $build/varn ]]; then
  expected+=(share/applications/varn.desktop share/metainfo/org.varn.varn.metainfo.xml)
  for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/varn.png")
  done
fi
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/got"
printf '%s\n' "${expected[@]}" | sort >"$work/want"
diff -u "$work/want" "$work/got" >"$work/diff" || fail "installed files differ: $(cat "$work/diff")"
outside=$(cd "$dest" && find . -type f | grep -v "^\.$prefix/" || true)
[[ -z $outside ]] || fail "installed outside the prefix: $outside"
echo "ok: ${#expected[@]} files under the prefix, nothing else"

# --- The installed runner --------------------------------------------------------------------
headless=$root/bin/varn-headless
[[ $("$headless" --version | head -n 1) == "varn-headless $version" ]] ||
  fail "installed varn-headless --version printed '$("$headless" --version | head -n 1)'"
mkdir "$work/run"
# Three names, each typed into its list row, then the draw.
{
  echo step
  row_y=70
  for name in Anna Bernd Carla; do
    printf 'click 100 %s\nstep 3\ntype %s\nkey Enter\nstep 3\n' "$row_y" "$name"
    row_y=$((row_y + 24))
  done
  printf 'key Enter\nstep 3\nshot draw.png\n'
} >"$work/run/draw.txt"
(cd "$work/run" && "$headless" draw.txt) 2>"$work/run.err" ||
  fail "the installed varn-headless failed: $(cat "$work/run.err")"
[[ $(wc -l <"$work/run/VARN.PXR") -eq 17 ]] && tr -d '\r' <"$work/run/VARN.PXR" | grep -qx Carla ||
  fail "the draw left no sound VARN.PXR: $(cat "$work/run/VARN.PXR" 2>/dev/null)"
[[ $(identify -format '%w %h' "$work/run/draw.png") == "640 480" ]] ||
  fail "the shot is not a 640 x 480 image"
echo "ok: the installed varn-headless draws and takes shots"

# --- Man pages ----------------------------------------------------------------------------------
# mandoc finds no cross-references outside the system's manual; those to pages of this project
# are fine.
for page in "$root"/share/man/man1/*.1.gz; do
  mandoc -Tlint "$page" >"$work/lint" 2>&1 || true
  while read -r line; do
    if [[ $line =~ referenced\ manual\ not\ found:\ Xr\ ([a-z-]+)\ 1 ]] &&
      [[ -f $source_dir/docs/man/${BASH_REMATCH[1]}.1 ]]; then
      continue
    fi
    fail "mandoc -Tlint $(basename "$page"): $line"
  done <"$work/lint"
  mandoc -Tutf8 "$page" >/dev/null 2>&1 || fail "$(basename "$page") does not format"
done
echo "ok: mandoc -Tlint finds nothing in the man pages"

[[ -x $build/varn ]] || skip "the menu entry and icons come with the window program (not built)"

# --- Menu entry, AppStream data ----------------------------------------------------------------
desktop=$root/share/applications/varn.desktop
desktop-file-validate "$desktop" >"$work/validate" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/validate")"
[[ ! -s $work/validate ]] || fail "desktop-file-validate: $(cat "$work/validate")"
for line in "Exec=varn --menu" "Icon=varn" "Terminal=false" "Name=VARN"; do
  grep -qx -- "$line" "$desktop" || fail "the menu entry lacks '$line'"
done
grep -q '^Comment\[de\]=' "$desktop" && grep -q '^Comment=' "$desktop" ||
  fail "the menu entry lacks a German or an English comment"
if [[ -x $build/varn-plan ]]; then
  grep -qx "Exec=varn-plan --menu" "$desktop" || fail "the menu entry lacks the Turnierplan action"
elif grep -q "varn-plan" "$desktop"; then
  fail "the menu entry offers varn-plan, which is not installed"
fi
metainfo=$root/share/metainfo/org.varn.varn.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/validate" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/validate")"
grep -q '<launchable type="desktop-id">varn.desktop</launchable>' "$metainfo" ||
  fail "the AppStream data does not launch varn.desktop"
echo "ok: the menu entry and the AppStream data validate"

# --- Icons: the title letters V A / R N of the start screen, scaled by whole factors -----------
printf 'step\nstep 2\nshot start.png\n' | (cd "$work/run" && "$headless" -) ||
  fail "no start screen shot"
for letter in 0 1 2 3; do
  convert "$work/run/start.png" -crop "8x8+$((288 + 16 * letter))+8" +repage \
    "$work/letter$letter.png"
done
convert \( "$work/letter0.png" "$work/letter1.png" +append \) \
  \( "$work/letter2.png" "$work/letter3.png" +append \) -append -type TrueColor \
  "png24:$work/title.png"
for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/varn.png
  [[ $(identify -format '%w %h' "$icon") == "$size $size" ]] || fail "the $size px icon's size"
  # A whole-factor nearest-neighbour scale of the letters, pixel for pixel.
  convert "$work/title.png" -sample "${size}x${size}" -type TrueColor "png24:$work/want.png"
  convert "$icon" -type TrueColor "png24:$work/icon.png"
  differing=$(compare -metric AE "$work/icon.png" "$work/want.png" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "the $size px icon differs from the scaled title in $differing pixels"
done
echo "ok: the icons are the title letters at 16 to 256 px"

# --- Libraries ---------------------------------------------------------------------------------
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
needed "$root/bin/varn-headless" | grep -q '^libpng' || fail "varn-headless does not link libpng"
if needed "$root/bin/varn" | grep -q '^libpng'; then fail "varn links libpng"; fi
needed "$root/bin/varn" | grep -q '^libSDL2' || fail "varn does not link SDL2"
echo "ok: only varn-headless links libpng"
