#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser version's figures: file size, gzip size; in Chromium and Firefox ESR the cold load to
# the first frame against a bare canvas page (a ratio) and where the time goes; in Chromium the
# idle busy time. Usage: scripts/measure_web.sh [COLD_LOADS] [IDLE_RUNS]. Builds
# build-web/varn.html first.
set -euo pipefail
cd "$(dirname "$0")/.."
make --no-print-directory web JOBS=2 >/dev/null 2>&1
html=build-web/varn.html
echo "varn.html: $(stat -c %s "$html") bytes, $(gzip -9c "$html" | wc -c) bytes gzip -9"
node scripts/measure_web.mjs "$html" "${1:-5}" "${2:-3}" 2>&1
