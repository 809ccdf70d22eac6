#!/usr/bin/env bash
# The folder rules of the includes hold for the source tree, and the check finds each kind of
# fault in a small tree made to hold it.
# Usage: include_graph.test.sh BUILD_DIR
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
check="$source_dir/scripts/check_includes.sh"
failures=0

if ! bash "$check" "$source_dir"; then
  echo "FAIL: the source tree breaks the include rules" >&2
  failures=$((failures + 1))
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A tree of FILE:INCLUDE pairs; each file holds its include lines.
make_tree() {
  local dir=$1 pair file
  shift
  rm -rf "$dir"
  mkdir -p "$dir"
  for pair in "$@"; do
    file=${pair%%:*}
    mkdir -p "$dir/$(dirname "$file")"
    touch "$dir/$file"
    [[ $pair == *:* ]] && printf '#include "%s"\n' "${pair#*:}" >>"$dir/$file"
  done
}

# What a clean tree may do: the state header read everywhere, the entry files start the program.
ok_tree=(main/program.cpp:screen/main_screen.h main/program.cpp:files/handoff.h
  screen/main_screen.h:main/tournament_state.h files/handoff.h:main/tournament_state.h
  files/handoff.cpp:pairing/pairing_screen.h pairing/pairing_screen.cpp:formats/lines.h
  main/tournament_state.h platform/sdl/main_sdl.cpp:main/program.h
  platform/headless/run_headless.cpp:main/program.h platform/web/main_web.cpp:plan/schedule.h
  platform/page.h:formats/lines.h)
make_tree "$scratch/ok" "${ok_tree[@]}"
if ! bash "$check" "$scratch/ok"; then
  echo "FAIL: a clean tree was refused" >&2
  failures=$((failures + 1))
fi

# Each faulty tree: the clean one plus one fault, and a word the report must hold.
faults=(
  "cycle|is on an include cycle|pairing/pairing_screen.cpp:files/handoff.h"
  "long cycle|is on an include cycle|screen/a.cpp:files/b.h files/b.cpp:mausmodl/m.h mausmodl/m.cpp:screen/a.h"
  "backend library|sees only platform/|platform/headless/headless_platform.cpp:main/program.h"
  "backend screen|sees only platform/|platform/sdl/sdl_platform.cpp:screen/main_screen.h"
  "pairing reads the state|pairing/ never does|pairing/tables.cpp:main/tournament_state.h"
  "formats not a leaf|formats/ is a leaf|formats/lines.cpp:platform/files.h"
  "state header includes|must include nothing|main/tournament_state.h:main/program.h"
)
for entry in "${faults[@]}"; do
  IFS='|' read -r what word extra <<<"$entry"
  read -ra pairs <<<"$extra"
  make_tree "$scratch/bad" "${ok_tree[@]}" "${pairs[@]}"
  if report=$(bash "$check" "$scratch/bad" 2>&1); then
    echo "FAIL: $what: not found" >&2
    failures=$((failures + 1))
  elif [[ $report != *"$word"* ]]; then
    echo "FAIL: $what: report lacks '$word': $report" >&2
    failures=$((failures + 1))
  fi
done

[[ $failures -eq 0 ]] && echo "include rules hold; all faults found"
exit $((failures > 0))
