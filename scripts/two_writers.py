#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Two varn-headless runs started together on one folder, many times: the same five names, the
# results screen, one run entering 1-0 on board 1 of every round, the other 0-1 on board 2.
# Every result either run entered must be in ERGEBNIS.PXR at the end, or that run's screen must
# say that it was not saved. Prints the figures: runs, results lost (missing and not reported),
# results reported as not saved.
# Usage: two_writers.py VARN_HEADLESS FIXTURE_SCRIPT RUNS [--expect-lost]
import os
import subprocess
import sys
import tempfile

ROUNDS = 5  # five participants: five rounds of two boards


def script(names_script, board, key, status_file):
    move = "Up" if board == 1 else "Down"
    lines = [names_script, "key F2", "step 2"]
    for _ in range(ROUNDS):
        lines += [f"key {move}", "step", f"key {key}", "step", "key Right", "step"]
    lines += [f"status {status_file}", "step"]
    return "\n".join(lines) + "\n"


def codes_of(results_file):
    """The result codes per round, or None when there is no file."""
    try:
        with open(results_file, "rb") as f:
            text = f.read().decode("latin-1")
    except FileNotFoundError:
        return None
    rounds = {}
    for line in text.split("\r\n"):
        fields = line.split(" ")
        if fields[0] == "RUNDE" and len(fields) >= 5:
            rounds[int(fields[1])] = fields[3:]
    return rounds


def main():
    headless, fixture, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    expect_lost = "--expect-lost" in sys.argv[4:]
    with open(fixture) as f:
        names = f.read()
    lost = reported = 0
    writers = ((1, "1", "A"), (2, "0", "B"))
    with tempfile.TemporaryDirectory() as work:
        for run in range(runs):
            folder = os.path.join(work, str(run))
            os.mkdir(folder)
            procs = []
            for board, key, name in writers:
                path = os.path.join(folder, name + ".script")
                with open(path, "w") as f:
                    f.write(script(names, board, key, name + ".status"))
                procs.append(subprocess.Popen([headless, path], cwd=folder,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE))
            for proc in procs:
                _, err = proc.communicate(timeout=60)
                if proc.returncode != 0:
                    print(f"run {run}: varn-headless exited {proc.returncode}: {err.decode()}")
                    return 1
            codes = codes_of(os.path.join(folder, "ERGEBNIS.PXR")) or {}
            for board, key, name in writers:
                with open(os.path.join(folder, name + ".status"), "rb") as f:
                    said_unsaved = b"NICHT GESPEICHERT" in f.read()
                for r in range(1, ROUNDS + 1):
                    got = codes.get(r, [])
                    if len(got) >= board and got[board - 1] == key:
                        continue
                    if said_unsaved:
                        reported += 1
                    else:
                        lost += 1
    print(f"two writers: {runs} runs, {lost} results lost, {reported} reported as not saved")
    if expect_lost:
        return 0 if lost > 0 else 1
    return 0 if lost == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
