#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The options a packager switches: with BUILD_TESTING off the project configures with
# GoogleTest out of reach and no program depends on it; VARN_WERROR off drops -Werror, which is
# on by default (this build).
# Usage: build_options.test.sh BUILD_DIR.
set -euo pipefail

build=$(cd "${1:?usage: build_options.test.sh BUILD_DIR}" && pwd)
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# flags TREE TARGET: the compile flags of TARGET in the configured TREE.
flags() { cat "$1/CMakeFiles/$2.dir/flags.make"; }
if grep -q '^VARN_WERROR:BOOL=ON' "$build/CMakeCache.txt"; then
  flags "$build" varn_core | grep -q -- '-Werror' || fail "VARN_WERROR is on but -Werror is not used"
fi

cmake -S "$source_dir" -B "$work" -DBUILD_TESTING=OFF -DVARN_WERROR=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1 ||
  fail "without GoogleTest the project does not configure: $(tail -n 20 "$work/configure.log")"
targets=$(cmake --build "$work" --target help)
grep -q 'varn-headless' <<<"$targets" || fail "no varn-headless target without the tests"
if grep -q 'varn_tests' <<<"$targets"; then fail "the test executable is still built"; fi
for target in varn_core varn-headless; do
  if flags "$work" "$target" | grep -q -- '-Werror'; then fail "$target uses -Werror with VARN_WERROR off"; fi
done
if grep -rqi 'gtest' "$work/CMakeFiles/varn-headless.dir" "$work/CMakeFiles/varn_core.dir"; then
  fail "a program still refers to GoogleTest"
fi
echo "ok: BUILD_TESTING=OFF configures without GoogleTest; VARN_WERROR=OFF drops -Werror"
