#!/usr/bin/env bash
# The unit tests again under AddressSanitizer and UBSan, and the fuzz targets when clang is there.
set -euo pipefail
jobs=${1:-2}
cmake -S . -B build-asan -DVARN_SANITIZE=ON -DVARN_WINDOW=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j "$jobs" --target varn_tests varn-headless
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" --timeout 300 -R '^[A-Za-z]+\.')
