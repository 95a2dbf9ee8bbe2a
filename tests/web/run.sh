#!/usr/bin/env bash
# The web edition's tests: builds the site (scripts/web.sh), installs the
# test's npm packages (package-lock.json) into build-web/node, starts
# letterrain-server --web on 127.0.0.1 and drives both editions in Debian's
# chromium (web_test.js). Screenshots and the measured figures go to
# build-web/test/.
#   LR_SERVER_BIN   the letterrain-server to use (default build/server/letterrain-server)
#   LR_WEB_EDITION  ENG or TUR to test one edition only
#   LR_SAVE_BIN     the letterrain-save that writes the save of level 42 the
#                   test imports (default build/tools/letterrain-save/letterrain-save)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${LR_WEB_BUILD:-$top/build-web}
server=${LR_SERVER_BIN:-$top/build/server/letterrain-server}
[ -x "$server" ] || { echo "web tests: $server is missing (build letterrain-server first)" >&2; exit 1; }
savetool=${LR_SAVE_BIN:-$top/build/tools/letterrain-save/letterrain-save}
[ -x "$savetool" ] || { echo "web tests: $savetool is missing (build letterrain-save first)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "web tests: chromium is missing (scripts/packages.txt)" >&2; exit 1; }
if ! command -v npm >/dev/null; then
  # Debian's npm, unless the machine's node already brings one.
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm </dev/null
fi

start=$(date +%s)
bash "$top/scripts/web.sh"
echo "web tests: the site built in $(( $(date +%s) - start )) s"

mkdir -p "$out/node"
cp "$top/tests/web/package.json" "$top/tests/web/package-lock.json" "$out/node/"
if ! cmp -s "$out/node/package-lock.json" "$out/node/node_modules/.lr-installed-lock" 2>/dev/null; then
  (cd "$out/node" && npm ci --no-audit --no-fund --loglevel=error </dev/null)
  cp "$out/node/package-lock.json" "$out/node/node_modules/.lr-installed-lock"
fi

work=$(mktemp -d)
log="$work/server.log"
mkdir -p "$work/pages"
"$server" --listen 127.0.0.1:0 --db "sqlite:$work/server.sqlite" --pages "$work/pages" --web "$out/site" \
  --hash-cost minimal >"$log" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"; }
trap stop EXIT
echo '{"level": 42, "coins": 250}' | "$savetool" write "$work/level42.json"
url=""
for _ in $(seq 1 100); do
  url=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$url" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$url" ] || { echo "web tests: letterrain-server did not start:" >&2; cat "$log" >&2; exit 1; }
NODE_PATH="$out/node/node_modules" node "$top/tests/web/web_test.js" --url "$url/" --out "$out/test" --chromium "$(command -v chromium)" \
  --save42 "$work/level42.json" ${LR_WEB_EDITION:+--edition "$LR_WEB_EDITION"}
