#!/usr/bin/env bash
# Profiles the web edition's main thread while tracing on a 7 x 8 board:
# builds the site with function names (LR_WEB_PROFILE=ON), serves it with
# letterrain-server on 127.0.0.1 and runs profile.js in Debian's chromium.
# The site stays built with names; the next scripts/web.sh without
# LR_WEB_PROFILE builds it without them again.
#   LR_SERVER_BIN   the letterrain-server to use (default build/server/letterrain-server)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${LR_WEB_BUILD:-$top/build-web}
server=${LR_SERVER_BIN:-$top/build/server/letterrain-server}
[ -x "$server" ] || { echo "profile: $server is missing (build letterrain-server first)" >&2; exit 1; }
LR_WEB_PROFILE=ON bash "$top/scripts/web.sh"
work=$(mktemp -d)
"$server" --listen 127.0.0.1:0 --db "sqlite:$work/server.sqlite" --pages "$work" --web "$out/site" --hash-cost minimal >"$work/log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$work"' EXIT
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$work/log" | head -n 1)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "profile: letterrain-server did not start" >&2; cat "$work/log" >&2; exit 1; }
node "$top/bench/web/profile.js" --url "$url/" "$@"
