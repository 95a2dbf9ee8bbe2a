#!/usr/bin/env bash
# Installs what is missing (scripts/deps.sh test), builds everything and runs
# every test: the normal build (warnings as errors) and its tests, the web
# edition in headless chromium, the AddressSanitizer +
# UndefinedBehaviorSanitizer build and its tests, and short runs of the
# libFuzzer targets. The builds are the presets of CMakePresets.json (ci,
# sanitizer, fuzz).
#
# A stage that fails or cannot run says why in one line; the other stages
# still run, and the script ends with a summary of every stage's result,
# failing when any stage did not pass.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cd "$top"

results=()
failures=0
# stage NAME COMMAND...: runs COMMAND, notes whether it passed.
stage() {
  local name=$1; shift
  echo "== $name"
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/letterrain-stage.XXXXXX")
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  if [ "$rc" -eq 0 ]; then
    results+=("passed   $name")
  else
    # The stage's own last line says why (its failing step or message).
    local why
    why=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1 | cut -c1-160)
    results+=("FAILED   $name (exit $rc: $why)")
    failures=$((failures + 1))
  fi
  rm -f "$log"
  return "$rc"
}
# skip NAME WHY: a stage that cannot run.
skip() {
  echo "== $1"
  echo "skipped: $2"
  results+=("SKIPPED  $1 ($2)")
  failures=$((failures + 1))
}
fail_step() { echo "$1"; return 1; }

deps_ok=1
stage "packages (scripts/deps.sh test)" bash "$top/scripts/deps.sh" test || deps_ok=0

build_ci() {
  cmake --preset ci >/dev/null || fail_step "configure (ci preset) failed" || return 1
  cmake --build --preset ci -j "$jobs" || fail_step "build (ci preset) failed" || return 1
}
ci_built=0
stage "build (RelWithDebInfo, warnings as errors)" build_ci && ci_built=1
if [ "$ci_built" = 1 ]; then
  stage "tests" ctest --preset ci -j "$jobs"
else
  skip "tests" "the build (ci preset) failed"
fi

web_tests() {
  LR_SERVER_BIN="$top/build/server/letterrain-server" bash "$top/tests/web/run.sh"
}
if [ "$ci_built" = 0 ]; then
  skip "web edition (WebAssembly, both editions played by touch in headless chromium)" \
    "it needs the server of the ci build, which failed"
elif ! command -v emcc >/dev/null || ! command -v chromium >/dev/null; then
  skip "web edition (WebAssembly, both editions played by touch in headless chromium)" \
    "emscripten or chromium is not installed (bash scripts/deps.sh test)"
else
  stage "web edition (WebAssembly, both editions played by touch in headless chromium)" web_tests
fi

build_sanitizer() {
  cmake --preset sanitizer >/dev/null || fail_step "configure (sanitizer preset) failed" || return 1
  cmake --build --preset sanitizer -j "$jobs" || fail_step "build (sanitizer preset) failed" || return 1
}
if stage "build (sanitizers)" build_sanitizer; then
  stage "tests (sanitizers)" ctest --preset sanitizer -j "$jobs"
else
  skip "tests (sanitizers)" "the sanitizer build failed"
fi

fuzz() {
  cmake --preset fuzz >/dev/null || fail_step "configure (fuzz preset) failed" || return 1
  cmake --build --preset fuzz -j "$jobs" || fail_step "build (fuzz preset) failed" || return 1
  local failed=0 f name corpus
  for f in "$top"/build-fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$top/fuzz/corpus/${name#fuzz_}"
    mkdir -p "$top/build-fuzz/corpus-$name"
    echo "-- $name"
    "$f" -max_total_time="${LR_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 "$top/build-fuzz/corpus-$name" \
      $( [ -d "$corpus" ] && echo "$corpus" ) >"$top/build-fuzz/$name.log" 2>&1 || { failed=1; echo "$name found a fault:"; }
    tail -n 3 "$top/build-fuzz/$name.log"
  done
  [ "$failed" = 0 ] || fail_step "a fuzz target found a fault (build-fuzz/fuzz_*.log)"
}
if ! command -v clang++ >/dev/null; then
  skip "fuzz targets (clang, sanitizers)" "clang is not installed (bash scripts/deps.sh test)"
else
  stage "fuzz targets (clang, sanitizers)" fuzz
fi

echo
echo "== summary"
printf '%s\n' "${results[@]}"
if [ "$failures" -ne 0 ]; then
  echo "== $failures stage(s) did not pass"
  exit 1
fi
echo "== all tests passed"
