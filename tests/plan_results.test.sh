#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# varn-plan with results: ERGEBNIS.PXR beside the list or --results FILE, the results deciding
# the system and the cycles, refusals that leave every file as it was, the report file with
# --format trf, and the double round robin without results.
# Usage: plan_results.test.sh BUILD_DIR
set -uo pipefail

build=$(cd "${1:?usage: plan_results.test.sh BUILD_DIR}" && pwd)
# shellcheck source=plan_command_lib.sh
source "$(dirname "$0")/plan_command_lib.sh"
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
fresh() { rm -rf "$work/run" && mkdir -p "$work/run"; }
five=(Anna Bert Carl Dora Eva)
# Five of the round system after three rounds; the last two rounds still to play.
five_results() {
  results "${1:-1}" 0 0 "${five[@]}" -- "20260302 1 =" "20260309 0 +" "20260316 = 1" "- . ." "- . ."
}

# ERGEBNIS.PXR beside the list fills the plan in; --no-results prints the plan to fill in.
fresh
saved "${five[@]}" >"$work/run/SAVEVARN.PXR"
expect "without results" 0
cp "$work/out" "$work/bare"
five_results >"$work/run/ERGEBNIS.PXR"
expect "with results" 0
grep -q '^Rangliste, Stand nach Runde 3$' "$work/out" || fail "with results: no Rangliste"
grep -q '^Kreuztabelle, Stand nach Runde 3$' "$work/out" || fail "with results: crosstable"
grep -qE '^ +1  Bert +Eva +1-0$' "$work/out" || fail "with results: round 1 board 1"
grep -q '^Platz  Nr  Name  Punkte     DV  Siege   SoBe   Koya$' "$work/out" ||
  fail "with results: the Rangliste's columns"
expect "--no-results" 0 --no-results
cmp -s "$work/out" "$work/bare" || fail "--no-results: not the plan to fill in"
# Beside the list, not in the current directory.
mkdir "$work/run/club" && mv "$work/run/SAVEVARN.PXR" "$work/run/ERGEBNIS.PXR" "$work/run/club/"
expect "results beside a list elsewhere" 0 club/SAVEVARN.PXR
grep -q '^Rangliste' "$work/out" || fail "results beside a list elsewhere: not read"
cp "$work/run/club/ERGEBNIS.PXR" "$work/run/mine.pxr"
expect "--results FILE" 0 --results mine.pxr --format html --output - club/SAVEVARN.PXR
grep -q '<h2>Rangliste &middot; Stand nach Runde 3</h2>' "$work/out" || fail "--results: html"

# The results decide the system; a --system that says otherwise is refused.
fresh
saved "${five[@]}" >"$work/run/SAVEVARN.PXR"
results 2 0 0 "${five[@]}" -- "- . ." "- . ." "- . ." "- . ." "- . ." >"$work/run/ERGEBNIS.PXR"
expect "the results' system" 0
grep -q '^RUTSCHSYSTEM, 5 Teilnehmer' "$work/out" || fail "the results' system: not RUTSCHSYSTEM"
expect "--system rutsch with slide results" 0 --system rutsch

# Refusals: one line, exit 1, nothing written, nothing changed.
check_refused() { # check_refused WHAT ARGS...
  local what=$1
  shift
  printf 'old plan\n' >"$work/run/TURNIERPLAN.html"
  printf 'old report\n' >"$work/run/TURNIER.TRF"
  cp "$work/run/ERGEBNIS.PXR" "$work/kept" 2>/dev/null || rm -f "$work/kept"
  local before
  before=$(ls "$work/run")
  expect "$what" 1 "$@"
  one_line_on_stderr "$what"
  [[ -s $work/out ]] && fail "$what: wrote to stdout"
  [[ $(cat "$work/run/TURNIERPLAN.html") == "old plan" ]] || fail "$what: TURNIERPLAN.html changed"
  [[ $(cat "$work/run/TURNIER.TRF") == "old report" ]] || fail "$what: TURNIER.TRF changed"
  [[ $(ls "$work/run") == "$before" ]] || fail "$what: files now $(ls "$work/run")"
  if [[ -e $work/kept ]]; then cmp -s "$work/kept" "$work/run/ERGEBNIS.PXR" || fail "$what: results changed"; fi
}
for format in text html trf; do
  check_refused "the other system, $format" --system rund --format "$format"
done
saved "${five[@]}" Fritz >"$work/run/SAVEVARN.PXR"
for format in text html trf; do
  check_refused "a name more, $format" --format "$format"
  grep -q 'belong to 5 participants in the RUTSCHSYSTEM, the list has 6' "$work/err" ||
    fail "a name more: $(cat "$work/err")"
done
saved "${five[@]}" >"$work/run/SAVEVARN.PXR"
five_results | head -n 12 >"$work/run/ERGEBNIS.PXR"
check_refused "a results file cut short" --format html
grep -q 'ERGEBNIS.PXR: not readable: line 13, cut short' "$work/err" || fail "cut short: $(cat "$work/err")"
five_results | sed 's/^RUNDE 2 20260309 0 +/RUNDE 2 20260309 0 ?/' >"$work/run/ERGEBNIS.PXR"
check_refused "an unknown result code" --format trf
grep -q 'line 12, an unknown result code' "$work/err" || fail "result code: $(cat "$work/err")"
five_results >"$work/run/ERGEBNIS.PXR"
check_refused "--doppelrundig against single results" --doppelrundig
check_refused "a missing --results file" --results nothing.pxr
check_refused "the report over the results" --format trf --output ERGEBNIS.PXR
mkdir "$work/run/ERGEBNIS.d"
check_refused "a directory as --results" --results ERGEBNIS.d

# Usage errors.
for args in "--tauschen" "--title x" "--title" "--results" "--results a --no-results" \
  "--menu --format trf" "--format pdf"; do
  # shellcheck disable=SC2086
  expect "usage $args" 2 $args
  one_line_on_stderr "usage $args"
done

# The report file: TURNIER.TRF by default, CR LF, the title, the standings' points.
fresh
saved "${five[@]}" >"$work/run/SAVEVARN.PXR"
five_results >"$work/run/ERGEBNIS.PXR"
expect "trf" 0 --format trf
[[ -s $work/out || -s $work/err ]] && fail "trf: wrote to stdout or stderr"
trf=$work/run/TURNIER.TRF
[[ $(head -n 1 "$trf") == "012 VARN Rundenturnier"$'\r' ]] || fail "trf: 012 line"
[[ $(grep -c $'\r$' "$trf") -eq $(wc -l <"$trf") ]] || fail "trf: not CR LF throughout"
grep -q '^001    2      Bert .* 2.0    1 ' "$trf" || fail "trf: Bert's line: $(grep Bert "$trf")"
grep -q $'^132 \{88\}26/03/02  26/03/09  26/03/16 \{20\}\r$' "$trf" || fail "trf: 132 line"
expect "trf to stdout with a title" 0 --format trf --output - --title "Vereinsmeisterschaft"
[[ $(head -n 1 "$work/out") == $'012 Vereinsmeisterschaft\r' ]] || fail "--title: $(head -n 1 "$work/out")"
cmp -s <(tail -n +2 "$work/out") <(tail -n +2 "$trf") || fail "trf --output -: other lines"
# A name longer than the field: cut, and said so.
long=Maximilian-Alexander-Friedrich-von-Hohenstein
saved Anna "$long" Carl >"$work/run/SAVEVARN.PXR"
rm "$work/run/ERGEBNIS.PXR"
expect "trf of a long name" 0 --format trf --output long.trf
grep -q "^001    2      ${long:0:33} " "$work/run/long.trf" || fail "long name: not cut to 33"
[[ $(cat "$work/err") == "varn-plan: long.trf: the name of participant 2 is cut to 33 characters" ]] ||
  fail "long name: stderr $(cat "$work/err")"

# The double round robin without results; with double results the results decide.
fresh
saved "${five[@]}" >"$work/run/SAVEVARN.PXR"
expect "--doppelrundig" 0 --doppelrundig
grep -q '^RUNDENSYSTEM doppelrundig, 5 Teilnehmer, 10 Runden, ' "$work/out" || fail "double: heading"
[[ $(grep -c '^spielfrei: ' "$work/out") -eq 10 ]] || fail "double: not ten byes"
grep -q 'Tabelle Runde' "$work/out" && fail "double: swapped without --tauschen"
expect "--doppelrundig --tauschen" 0 --doppelrundig --tauschen --format html --output -
grep -q '<h3>Runde 4 = Tabelle Runde 5</h3>' "$work/out" || fail "swap: round 4"
grep -q '<h3>Runde 5 = Tabelle Runde 4</h3>' "$work/out" || fail "swap: round 5"
results 1 1 1 "${five[@]}" -- "20260302 1 =" "- . ." "- . ." "- . ." "- . ." "- . ." "- . ." \
  "- . ." "- . ." "20260330 0 1" >"$work/run/ERGEBNIS.PXR"
expect "double results" 0 --format trf --output -
[[ $(grep -c '^001 ' "$work/out") -eq 5 ]] || fail "double results: players"
[[ $(awk '/^001 /{print length($0)}' "$work/out" | sort -u) == "190" ]] ||
  fail "double results: 001 lines not 10 rounds wide"
expect "double results, plan" 0
grep -q '^Runde 4 = Tabelle Runde 5$' "$work/out" || fail "double results: the swap"
grep -q 'Rangliste, Stand nach 10 Runden, 16 Partien offen' "$work/out" || fail "double results: Stand"

# Valid HTML5 with results, in two cycles, and with names full of markup characters.
if command -v tidy >/dev/null; then
  for args in "" "--doppelrundig --tauschen --no-results"; do
    # shellcheck disable=SC2086
    expect "tidy $args" 0 --format html --output plan.html $args
    tidy -q -e "$work/run/plan.html" >"$work/tidy" 2>&1 || fail "tidy $args: $(head -5 "$work/tidy")"
  done
else
  fail "tidy is missing (scripts/setup.sh installs it)"
fi

[[ $failures -eq 0 ]] || exit 1
echo "ok"
