#!/usr/bin/env bash
# The web edition's tests: builds the site (scripts/web.sh), starts
# letterrain-server --web on 127.0.0.1 (and a second one on a copy of the
# site, which the test updates to another build) and drives both editions in
# Debian's chromium over the DevTools protocol with node's own modules
# (web_test.js, cdp.js). Screenshots and the measured figures go to
# build-web/test/. What the test cannot run without is said in one line
# (exit status 1).
#   LR_SERVER_BIN   the letterrain-server to use (default build/server/letterrain-server)
#   LR_WEB_EDITION  ENG or TUR to test one edition only
#   LR_WEB_ONLY     parts to run only (play,frames,back,quit,keyboard,icon,slow,update)
#   LR_SAVE_BIN     the letterrain-save that writes the save of level 42 the
#                   test imports (default build/tools/letterrain-save/letterrain-save)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${LR_WEB_BUILD:-$top/build-web}
server=${LR_SERVER_BIN:-$top/build/server/letterrain-server}
fail() { echo "web tests: $*" >&2; exit 1; }
[ -x "$server" ] || fail "$server is missing (build letterrain-server first)"
savetool=${LR_SAVE_BIN:-$top/build/tools/letterrain-save/letterrain-save}
[ -x "$savetool" ] || fail "$savetool is missing (build letterrain-save first)"
chromium=${LR_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] && [ -x "$chromium" ] || fail "chromium is missing (Debian package chromium, scripts/packages-test.txt)"
command -v node >/dev/null || fail "node is missing (Debian package nodejs, scripts/packages-test.txt)"
command -v python3 >/dev/null || fail "python3 is missing"

start=$(date +%s)
bash "$top/scripts/web.sh"
echo "web tests: the site built in $(( $(date +%s) - start )) s"

work=$(mktemp -d)
log="$work/server.log"
mkdir -p "$work/pages"
"$server" --listen 127.0.0.1:0 --db "sqlite:$work/server.sqlite" --pages "$work/pages" --web "$out/site" \
  --hash-cost minimal >"$log" 2>&1 &
pid=$!
# The update test's own site: a copy of this build, which the test turns
# into another build while a browser keeps the first offline.
cp -a "$out/site" "$work/update-site"
"$server" --listen 127.0.0.1:0 --db "sqlite:$work/update.sqlite" --pages "$work/pages" --web "$work/update-site" \
  --hash-cost minimal >"$work/update.log" 2>&1 &
pid2=$!
stop() {
  kill "$pid" "$pid2" 2>/dev/null || true
  wait "$pid" "$pid2" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT
echo '{"level": 42, "coins": 250}' | "$savetool" write "$work/level42.json"
# The address a server listens on, once it says so.
address() {
  local log=$1 p=$2 url=""
  for _ in $(seq 1 100); do
    url=$(sed -n 's/^listening on \(http:\/\/127\.0\.0\.1:[0-9]*\).*/\1/p' "$log" | head -n 1)
    [ -n "$url" ] && break
    kill -0 "$p" 2>/dev/null || break
    sleep 0.1
  done
  echo "$url"
}
url=$(address "$log" "$pid")
[ -n "$url" ] || { cat "$log" >&2; fail "letterrain-server did not start"; }
url2=$(address "$work/update.log" "$pid2")
[ -n "$url2" ] || { cat "$work/update.log" >&2; fail "the update test's letterrain-server did not start"; }
node "$top/tests/web/web_test.js" --url "$url/" --out "$out/test" --chromium "$chromium" \
  --save42 "$work/level42.json" --update-url "$url2/" --update-dir "$work/update-site" \
  --stamp "$top/web/stamp_site.py" --web-dir "$top/web" ${LR_WEB_EDITION:+--edition "$LR_WEB_EDITION"} ${LR_WEB_ONLY:+--only "$LR_WEB_ONLY"}
