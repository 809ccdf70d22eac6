#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# VARN is free software under the GPL, version 3 or later: LICENSE holds the licence's full text,
# and every source, build and script file names it in an SPDX line near its top (the golden
# fixtures, data and pictures excepted: they are output, not source).
# Usage: licence.test.sh BUILD_DIR
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

grep -q 'GNU GENERAL PUBLIC LICENSE' LICENSE 2>/dev/null && grep -q 'Version 3, 29 June 2007' LICENSE ||
  fail "LICENSE does not hold the GPL, version 3"
if [[ -f /usr/share/common-licenses/GPL-3 ]]; then
  cmp -s LICENSE /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the licence's full text"
fi

patterns=('*.cpp' '*.h' '*.sh' '*.mjs' '*.js' '*.py' '*.cmake' 'CMakeLists.txt' 'Makefile' '*.html'
  '*.1' '*.in' '.ci/run')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${patterns[@]}")
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \
    -o -name '*.sh' -o -name '*.mjs' -o -name '*.js' -o -name '*.py' -o -name '*.cmake' \
    -o -name CMakeLists.txt -o -name Makefile -o -name '*.html' -o -name '*.1' -o -name '*.in' \) \
    -print | sed 's|^\./||')
fi
checked=0
for file in "${files[@]}"; do
  [[ $file == tests/fixtures/* || $file == build* ]] && continue
  checked=$((checked + 1))
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' ||
    fail "$file has no SPDX-License-Identifier: GPL-3.0-or-later line"
done
((checked > 0)) || fail "no source files found under $source_dir"
((failures == 0)) || exit 1
echo "ok: LICENSE and $checked files name GPL-3.0-or-later"
