# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the varn-plan command tests (sourced, after `build` is set): a scratch folder, the
# failure count, running varn-plan with its exit status checked, and the lines of a saved draw
# and of a results file.
plan=$build/varn-plan
[[ -x $plan ]] || { echo "FAIL: $plan is not built" >&2 && exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The environment of the runs: an English locale, which must change nothing.
english_locale=(env LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en)
run_with=()
# expect WHAT STATUS ARGS...: runs varn-plan in $work/run (under "${run_with[@]}" when set),
# keeping stdout and stderr.
expect() {
  local what=$1 status=$2
  shift 2
  (cd "$work/run" && "${run_with[@]}" "$plan" "$@" >"$work/out" 2>"$work/err")
  local got=$?
  [[ $got -eq $status ]] || fail "$what: exit $got, wanted $status ($(head -c 300 "$work/err"))"
}
# expect_full WHAT ARGS...: varn-plan in $work/run with standard output on a full device: one
# line on stderr saying so, exit 1.
expect_full() {
  local what=$1
  shift
  [[ -w /dev/full ]] || return 0
  (cd "$work/run" && "$plan" "$@" >/dev/full 2>"$work/err")
  local got=$?
  [[ $got -eq 1 ]] || fail "$what to /dev/full: exit $got, wanted 1"
  [[ $(cat "$work/err") == "varn-plan: Standardausgabe: No space left on device" ]] ||
    fail "$what to /dev/full: stderr $(cat "$work/err")"
}
one_line_on_stderr() {
  [[ $(wc -l <"$work/err") -eq 1 && $(head -c 11 "$work/err") == "varn-plan: " ]] ||
    fail "$1: stderr is not one varn-plan line: $(cat "$work/err")"
}
number_line() { printf ' %-13s %-13s %-13s %-13s %s \r\n' "$@"; }
saved() { # saved NAMES... : a saved draw of these names
  number_line "$#" 3 53 30 1
  printf '%s\r\n' "$@"
}
# results SYSTEM DOUBLE SWAP NAMES -- ROUND... : a results file; each ROUND is "date codes..."
results() {
  local system=$1 double=$2 swap=$3
  shift 3
  local names=()
  while [[ $1 != -- ]]; do names+=("$1") && shift; done
  shift
  printf 'VARN ERGEBNISSE\r\nTEILNEHMER %s\r\nSYSTEM %s\r\nDOPPELRUNDIG %s %s\r\nWERTUNG 1\r\n' \
    "${#names[@]}" "$system" "$double" "$swap"
  printf 'NAME %s\r\n' "${names[@]}"
  local r=1 round
  for round in "$@"; do
    printf 'RUNDE %s %s\r\n' "$r" "$round"
    r=$((r + 1))
  done
  printf 'ENDE\r\n'
}
