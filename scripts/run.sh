#!/usr/bin/env bash
# Installs what is missing, builds the game and the online service, starts
# the service on 127.0.0.1 (its SQLite file and message pages in the data
# folder) and then the game with its embedded defaults pointed at it. The
# service stops when the game exits. Extra arguments go to the game (see
# `letterrain --help`); LR_NO_SERVER=1 starts the game alone.
# `run.sh --web` builds the web edition (scripts/web.sh) and serves it with
# the service on one origin instead, printing the address to open.
# It installs only what building and playing need (scripts/deps.sh run, or
# web with --web); the tests' toolchain comes with scripts/test.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
web=""
if [ "${1:-}" = "--web" ]; then
  shift
  bash "$top/scripts/deps.sh" web
  web="${LR_WEB_BUILD:-$top/build-web}/site"
  bash "$top/scripts/web.sh"
else
  bash "$top/scripts/deps.sh" run
fi
# A new build folder leaves out the tests and benchmarks (their libraries
# come with the test command, whose ci preset turns them on in the same
# folder); one already configured keeps its choice.
extra=()
[ -f "$top/build/CMakeCache.txt" ] || extra=(-DLR_TESTS=OFF -DLR_BENCH=OFF)
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
if [ "${LR_NO_SERVER:-0}" = 1 ]; then
  cmake --build "$top/build" --target letterrain
  exec "$top/build/app/letterrain" "$@"
fi
if [ -n "$web" ]; then
  cmake --build "$top/build" --target letterrain-server letterrain-admin
else
  cmake --build "$top/build" --target letterrain letterrain-server letterrain-admin
fi

data="${XDG_DATA_HOME:-$HOME/.local/share}/letterrain/server"
mkdir -p "$data/pages"
chmod 700 "$data"
db="sqlite:$data/server.sqlite"
admin="$top/build/server/letterrain-admin"
# A first message on each edition's page, so the message panel has something to show.
for ed in ENG TUR; do
  page="$data/pages/$([ "$ed" = TUR ] && echo hy || echo lr)-android.txt"
  if [ ! -f "$page" ]; then
    if [ "$ed" = TUR ]; then
      title="Hoş geldiniz"; text="Harf Yağmuru'na hoş geldiniz. İyi eğlenceler!"
    else
      title="Welcome"; text="Welcome to Letter Rain. Have fun!"
    fi
    "$admin" --db "$db" --pages "$data/pages" publish --edition "$ed" --number 1 --title "$title" \
      --description "$text" --min-level 1 >/dev/null
  fi
done

log="$data/server.log"
"$top/build/server/letterrain-server" --listen 127.0.0.1:0 --db "$db" --pages "$data/pages" ${web:+--web "$web"} >"$log" 2>&1 &
server=$!
stop_server() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
trap stop_server EXIT INT TERM
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$web" ]; then
  [ -n "$url" ] || { echo "run.sh: the service did not start (see $log)" >&2; exit 1; }
  echo "Letter Rain on the web: open $url/ in a browser ($url/?edition=TUR for Harf Yağmuru)."
  echo "The service runs until Ctrl-C."
  wait "$server"
  exit 0
fi
if [ -z "$url" ]; then
  echo "run.sh: the online service did not start (see $log); the game runs offline" >&2
  stop_server
  trap - EXIT INT TERM
  exec "$top/build/app/letterrain" "$@"
fi
"$top/build/app/letterrain" --server "$url" "$@"
