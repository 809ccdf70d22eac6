#!/usr/bin/env bash
# The browser version's figures: file size, gzip size, load to the first frame, idle busy time.
# Usage: scripts/measure_web.sh [LOADS] [IDLE_RUNS]. Builds build-web/varn.html first.
set -euo pipefail
cd "$(dirname "$0")/.."
make --no-print-directory web JOBS=2 >/dev/null 2>&1
html=build-web/varn.html
echo "varn.html: $(stat -c %s "$html") bytes, $(gzip -9c "$html" | wc -c) bytes gzip -9"
node scripts/measure_web.mjs "$html" "${1:-9}" "${2:-3}" 2>&1
