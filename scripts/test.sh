#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build, the AddressSanitizer + UndefinedBehaviorSanitizer build, and short
# runs of the libFuzzer targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
jobs=$(nproc)

echo "== build (RelWithDebInfo)"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j "$jobs"
echo "== tests"
(cd "$top/build" && ctest --output-on-failure -j "$jobs" --timeout 900)

echo "== build (sanitizers)"
cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLR_SANITIZE=ON -DLR_BENCH=OFF >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
echo "== tests (sanitizers)"
(cd "$top/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 1800 -LE slow)

echo "== fuzz targets (clang, sanitizers)"
cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLR_FUZZ=ON -DLR_TESTS=OFF -DLR_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$top/build-fuzz" -j "$jobs"
for f in "$top"/build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$top/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$top/build-fuzz/corpus-$name"
  echo "-- $name"
  "$f" -max_total_time="${LR_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 "$top/build-fuzz/corpus-$name" \
    $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 3
done
echo "== all tests passed"
