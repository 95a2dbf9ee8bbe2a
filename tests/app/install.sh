#!/usr/bin/env bash
# The installed game runs on its own: `cmake --install` into a temporary root
# (DESTDIR), the layout checked, no path of the source or build tree in the
# installed programs, then the installed letterrain run from / with a fresh
# HOME while the source and build trees are hidden (a private mount namespace
# lays empty folders over them), reaching the menu.
#
#   install.sh BUILD_DIR SOURCE_DIR BUILD_TYPE PREFIX SYSCONFDIR GAMES_DIR VERSION man|noman
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
type=$3
prefix=$4      # the build's install prefix (the unit names its programs there)
sysconf=$5     # its configuration folder (/etc for /usr, else PREFIX/etc)
games=$6       # the programs' folder under the prefix (games)
version=$7     # the project's version, which every program reports
man=$8         # man: the build made the man pages (help2man was found)
work=$(mktemp -d "${TMPDIR:-/tmp}/letterrain-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

root=$work/root
if ! DESTDIR=$root cmake --install "$build" --strip >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
top=$root$prefix

programs=(letterrain letterrain-save letterrain-content letterrain-server letterrain-admin)
for p in "${programs[@]}"; do
  [ -x "$top/$games/$p" ] || bad "$games/$p is not installed"
  if [ "$man" = man ]; then
    [ -f "$top/share/man/man6/$p.6.gz" ] || bad "share/man/man6/$p.6.gz is not installed"
  fi
  v=$("$top/$games/$p" --version 2>&1 | head -n 1)
  [ "$v" = "$p $version" ] || bad "$p --version says \"$v\", not \"$p $version\""
done
[ "$man" = man ] || echo "note: help2man is missing, so the build made no man pages"
for f in share/letterrain/content/ENG/levels.json share/letterrain/content/TUR/dictionary.json \
    share/letterrain/scene/scene.json share/letterrain/settings/ENG.conf share/letterrain/settings/TUR.conf \
    share/letterrain/fonts.txt share/doc/letterrain/copyright share/doc/letterrain/changelog.Debian.gz \
    share/applications/letterrain.desktop share/metainfo/letterrain.metainfo.xml \
    share/icons/hicolor/48x48/apps/letterrain.png share/icons/hicolor/256x256/apps/letterrain.png \
    lib/systemd/system/letterrain-server.service; do
  [ -f "$top/$f" ] || bad "$f is not installed"
done
[ -f "$root$sysconf/letterrain/server.conf" ] || bad "$sysconf/letterrain/server.conf is not installed"
ls "$top/share/letterrain/sounds/"*.wav >/dev/null 2>&1 || bad "no sounds in share/letterrain/sounds"
grep -q "^ExecStart=$prefix/$games/letterrain-server " "$top/lib/systemd/system/letterrain-server.service" ||
  bad "the unit does not start $prefix/$games/letterrain-server"
grep -q "^EnvironmentFile=$sysconf/letterrain/server.conf" "$top/lib/systemd/system/letterrain-server.service" ||
  bad "the unit does not read $sysconf/letterrain/server.conf"

# A Debug build keeps the source file names of its assertions.
for p in "$top/$games"/*; do
  [ "$type" = Debug ] && break
  if grep -aqF -e "$src/" -e "$build/" "$p"; then
    bad "$(basename "$p") holds a path of the source or build tree: $(grep -aoF -e "$src/" -e "$build/" "$p" | head -n 1)"
  fi
done

# The run: from /, a fresh HOME, none of the game's environment variables.
mkdir -p "$work/home"
run=(env -i PATH=/usr/bin:/bin HOME="$work/home" sh -c 'cd / && exec "$0" --headless --frames 200 --seed 3'
  "$top/$games/letterrain")
if unshare -rm true 2>/dev/null; then
  line=$(unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' hide \
    "$build" "$src" "${run[@]}" </dev/null 2>"$work/err.txt" | tail -n 1)
else
  echo "note: no private mount namespace here; the trees stay visible, the run is from / with a fresh HOME"
  line=$("${run[@]}" </dev/null 2>"$work/err.txt" | tail -n 1)
fi
case "$line" in
  *'"yukleniyor":false'*'"oyunModu":0'* | *'"oyunModu":0'*'"yukleniyor":false'*) ;;
  *) bad "the installed game did not reach the menu: $line $(cat "$work/err.txt")" ;;
esac
[ -d "$work/home/.local/share/letterrain" ] || bad "the installed game kept no data folder under HOME"

if [ "$failed" -ne 0 ]; then
  echo "$failed check(s) failed"
  exit 1
fi
echo "installed copy: all checks passed"
