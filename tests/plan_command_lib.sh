# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the varn-plan command tests (sourced, after `build` is set): a scratch folder, the
# failure count, running varn-plan with its exit status checked, and the lines of a saved draw.
plan=$build/varn-plan
[[ -x $plan ]] || { echo "FAIL: $plan is not built" >&2 && exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect WHAT STATUS ARGS...: runs varn-plan in $work/run, keeping stdout and stderr.
expect() {
  local what=$1 status=$2
  shift 2
  (cd "$work/run" && "$plan" "$@" >"$work/out" 2>"$work/err")
  local got=$?
  [[ $got -eq $status ]] || fail "$what: exit $got, wanted $status ($(head -c 300 "$work/err"))"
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
