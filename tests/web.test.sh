#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser version, build-web/varn.html, in headless Chromium and in headless Firefox ESR, side
# by side, against varn-headless (see tests/web/browser_test.mjs). Builds it first (make web),
# except in the sanitizer build, which uses the one already built.
# Usage: web.test.sh BUILD_DIR. Exit 77 (skipped) only when neither browser can start; one that
# cannot start while the other can is a failure (scripts/setup.sh installs both).
set -euo pipefail

build=$(cd "${1:?usage: web.test.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
html=$source_dir/build-web/varn.html

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in node convert compare gzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
if ! grep -q '^VARN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  make -C "$source_dir" --no-print-directory web JOBS=2 >"$build/web-build.log" 2>&1 ||
    fail "make web failed: $(tail -n 20 "$build/web-build.log")"
fi
[[ -f $html ]] || fail "$html is missing (make web builds it)"

# The largest varn.html this test lets pass, as it is and compressed with gzip -9 (the figure
# that tells the code's growth apart from how the file stores the wasm). Raised only by a commit
# that says what needed the room. Measured plus 4 KB (293513 and 187211 bytes, with the generated
# script minified, LTO, the command lines' texts left out, the link at -Os and no printf).
max_html_bytes=297609
max_html_gzip_bytes=191307
html_bytes=$(stat -c %s "$html")
((html_bytes <= max_html_bytes)) ||
  fail "varn.html has $html_bytes bytes, more than the $max_html_bytes allowed"
html_gzip_bytes=$(gzip -9 -c "$html" | wc -c)
((html_gzip_bytes <= max_html_gzip_bytes)) ||
  fail "varn.html has $html_gzip_bytes bytes gzipped, more than the $max_html_gzip_bytes allowed"

# On failure the shots, scripts and differences are kept in BUILD_DIR/web-test/ENGINE.
work=$build/web-test
rm -rf "$work"
mkdir -p "$work"
pids=()
for engine in chromium firefox; do
  node "$source_dir/tests/web/browser_test.mjs" "$engine" "$html" "$build/varn-headless" "$work/$engine" \
    >"$work/$engine.log" 2>&1 &
  pids+=($!)
done
statuses=()
for pid in "${pids[@]}"; do
  status=0
  wait "$pid" || status=$?
  statuses+=("$status")
done
for i in 0 1; do
  engine=$([[ $i -eq 0 ]] && echo chromium || echo firefox)
  sed "s/^/$engine: /" "$work/$engine.log"
done
if [[ ${statuses[0]} -eq 77 && ${statuses[1]} -eq 77 ]]; then exit 77; fi
for status in "${statuses[@]}"; do
  [[ $status -eq 0 ]] || exit 1
done
rm -rf "$work"
