#!/usr/bin/env bash
# Checks the program's folders against the #include "..." lines of their files:
# - no cycle in the folder graph (a folder depends on the folders whose headers it includes);
# - formats/ is a leaf: it includes nothing of the program outside itself;
# - platform/ and its backends include only platform/ and formats/, except a backend's entry
#   files (main_*.cpp, and the headless runner run_headless.*), which start the program and so
#   may include any of it;
# - pairing/ includes neither main/ nor files/.
# The tournament state header is the one record every subsystem reads; it includes nothing of
# the program and stands as a node of its own, so that reading it ties no folder to main/.
# Usage: check_includes.sh [SOURCE_ROOT]. Exit 0 when all hold, 1 with the faults listed.
set -euo pipefail
cd "${1:-.}"
folders=(main screen mausmodl pairing files formats platform plan)
leaf_headers=(main/tournament_state.h)
status=0
fault() {
  echo "include check: $*" >&2
  status=1
}

node_of() {
  local file=$1 leaf
  for leaf in "${leaf_headers[@]}"; do
    [[ $file == "$leaf" ]] && { echo "$file"; return; }
  done
  dirname "$file"
}

entry_file() {
  local base
  base=$(basename "$1")
  [[ $base == main_*.cpp || $base == run_headless.* ]]
}

declare -A edges=()  # "from to" for every folder edge
declare -A nodes=()
existing=()
for folder in "${folders[@]}"; do
  [[ -d $folder ]] && existing+=("$folder")
done
while IFS= read -r file; do
  from=$(node_of "$file")
  nodes[$from]=1
  while IFS= read -r inc; do
    [[ -z $inc ]] && continue
    to=$(node_of "$inc")
    nodes[$to]=1
    [[ $from != "$to" ]] && edges["$from $to"]=1
    case $file in
      formats/*) [[ $inc == formats/* ]] || fault "$file includes $inc: formats/ is a leaf" ;;
      platform/*)
        if [[ $inc != platform/* && $inc != formats/* ]] && ! entry_file "$file"; then
          fault "$file includes $inc: the platform sees only platform/ and formats/"
        fi
        ;;
      pairing/*)
        [[ $inc == main/* || $inc == files/* ]] && fault "$file includes $inc: pairing/ never does"
        ;;
    esac
    for leaf in "${leaf_headers[@]}"; do
      [[ $file == "$leaf" ]] && fault "$file includes $inc: it must include nothing of the program"
    done
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "${existing[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# A node on a cycle reaches itself.
for start in "${!nodes[@]}"; do
  declare -A seen=()
  queue=("$start")
  while [[ ${#queue[@]} -gt 0 ]]; do
    node=${queue[0]}
    queue=("${queue[@]:1}")
    for edge in "${!edges[@]}"; do
      [[ ${edge%% *} == "$node" ]] || continue
      next=${edge#* }
      if [[ $next == "$start" ]]; then
        fault "$start is on an include cycle (through $node)"
        queue=()
        break
      fi
      [[ -n ${seen[$next]:-} ]] && continue
      seen[$next]=1
      queue+=("$next")
    done
  done
  unset seen
done
exit "$status"
