#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A result entered reaches the disk before it counts as saved: the new ERGEBNIS.PXR is flushed
# under its temporary name, renamed over the old one, and the folder is flushed after the rename
# (seen by strace in the system calls of a real run).
# Usage: results_flush.test.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: results_flush.test.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
command -v strace >/dev/null || { echo "SKIP: no strace" && exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strace -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here" && exit 77; }
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

{ cat "$here/fixtures/results-five.script" && printf 'key F2\nstep 2\nkey 1\nstep 2\n'; } \
  >"$work/enter.script"
mkdir "$work/run"
# LeakSanitizer cannot run under a tracer; the run is watched for its calls, not its leaks.
(cd "$work/run" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -y -e trace=fsync,fdatasync,rename,renameat,renameat2 \
  -o "$work/trace" "$build/varn-headless" "$work/enter.script") || fail "the run failed"
grep -q 'RUNDE 1 20260101 1 \.' "$work/run/ERGEBNIS.PXR" || fail "the result is not in the file"

# The calls in order: the temporary file's flush, its rename to ERGEBNIS.PXR, the folder's flush.
calls=$(grep -E 'ERGEBNIS|fsync\([0-9]+<'"$work"'/run>\)' "$work/trace" | sed -E 's/^[0-9]+ +//')
temp_flush=$(grep -nE '^f(data)?sync\([0-9]+<[^>]*/\.?ERGEBNIS\.PXR\.[^>/]+>\) = 0' <<<"$calls" |
  head -n 1 | cut -d: -f1)
rename=$(grep -nE '^rename(at2?)?\(.*"\.?ERGEBNIS\.PXR\.[^"]*".*"ERGEBNIS\.PXR".*= 0' <<<"$calls" |
  head -n 1 | cut -d: -f1)
dir_flush=$(grep -nE '^fsync\([0-9]+<'"$work"'/run>\) = 0' <<<"$calls" | tail -n 1 | cut -d: -f1)
[[ -n $temp_flush ]] || fail "the temporary file was never flushed: $calls"
[[ -n $rename ]] || fail "no rename of a temporary file to ERGEBNIS.PXR: $calls"
[[ -n $temp_flush && -n $rename && $temp_flush -lt $rename ]] ||
  fail "the rename came before the flush: $calls"
[[ -n $dir_flush && -n $rename && $dir_flush -gt $rename ]] ||
  fail "the folder was not flushed after the rename: $calls"

if ((failures)); then exit 1; fi
echo "ok: ERGEBNIS.PXR flushed, renamed, the folder flushed"
