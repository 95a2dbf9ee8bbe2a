#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal
# build (warnings as errors), the AddressSanitizer + UndefinedBehaviorSanitizer
# build, and short runs of the libFuzzer targets. The builds are the presets
# of CMakePresets.json (ci, sanitizer, fuzz).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
jobs=$(nproc)

cd "$top"
echo "== build (RelWithDebInfo, warnings as errors)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
echo "== tests"
ctest --preset ci -j "$jobs"

echo "== web edition (WebAssembly, both editions played by touch in headless chromium)"
LR_SERVER_BIN="$top/build/server/letterrain-server" bash "$top/tests/web/run.sh"

echo "== build (sanitizers)"
cmake --preset sanitizer >/dev/null
cmake --build --preset sanitizer -j "$jobs"
echo "== tests (sanitizers)"
ctest --preset sanitizer -j "$jobs"

echo "== fuzz targets (clang, sanitizers)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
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
