#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two varn-headless runs at once on one folder, 150 times, entering results on different boards:
# no result either entered may be missing from ERGEBNIS.PXR unless its screen said so.
# Usage: two_writers.test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: two_writers.test.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/../scripts/two_writers.py" "$build/varn-headless" \
  "$here/fixtures/results-five.script" 150
