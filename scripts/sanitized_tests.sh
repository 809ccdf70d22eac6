#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The unit tests again under AddressSanitizer and UBSan, then every fuzz target from its committed
# seeds. Without clang or libFuzzer this fails: setup.sh installs both.
# Usage: sanitized_tests.sh [JOBS]. Builds into build-asan and build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-2}
fuzz_seconds=15  # per target

cmake -S . -B build-asan -DVARN_SANITIZE=ON -DVARN_WINDOW=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs" --target varn_tests varn-headless varn-plan
# Every test: all gtest cases, and the script tests (which skip what this build lacks).
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" --timeout 300)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "sanitized_tests: clang++ not found; run scripts/setup.sh" >&2
  exit 1
fi
mkdir -p build-fuzz
probe=build-fuzz/probe
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe.cpp" -o "$probe" >/dev/null 2>&1; then
  echo "sanitized_tests: clang++ cannot link libFuzzer (libclang-rt-dev missing?); run scripts/setup.sh" >&2
  exit 1
fi

CXX=clang++ cmake -S . -B build-fuzz -DVARN_FUZZ=ON -DVARN_SANITIZE=ON -DVARN_WINDOW=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for source in fuzz/*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
for target in "${targets[@]}"; do
  # New inputs go to the build's corpus, which grows from run to run; the committed seeds are
  # read too. A crashing input lands beside it as crash-*.
  corpus=build-fuzz/corpus/$target
  seeds=fuzz/corpus/$target
  mkdir -p "$corpus"
  if [[ ! -d $seeds ]] || [[ -z $(ls -A "$seeds") ]]; then
    echo "sanitized_tests: $target has no seeds in $seeds" >&2
    exit 1
  fi
  log=build-fuzz/$target.log
  echo "fuzzing $target for ${fuzz_seconds}s"
  if ! "build-fuzz/$target" -max_total_time="$fuzz_seconds" -max_len=12000 -timeout=10 \
    -dict=fuzz/lines.dict -artifact_prefix="build-fuzz/$target-" "$corpus" "$seeds" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "sanitized_tests: $target failed; the input is build-fuzz/$target-crash-* (log $log)" >&2
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" || true
done
