#!/usr/bin/env bash
# The Debian package as a user gets it: a release build (the release
# preset's settings) packaged with cpack, then
#   - lintian at -EvIL +pedantic fails on no error or warning (when lintian
#     is installed),
#   - the package's contents: the programs in /usr/games with their man pages,
#     the copyright file, changelog.Debian.gz for the package's version,
#     no .comment section and immediate binding in the programs,
#   - installed with dpkg into a folder of its own (DPKG_ROOT, the maintainer
#     scripts run too), the installed game reaches the menu of both editions
#     from /usr/games with its data found beside it, every program reports
#     the package's version, `systemctl --root enable letterrain-server`
#     links the unit, and purging leaves no link and no file behind.
#
#   package.sh SOURCE_DIR WORK_DIR VERSION
set -uo pipefail
src=$(cd "$1" && pwd)
work=$2
version=$3
mkdir -p "$work"
work=$(cd "$work" && pwd)
failed=0
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/deps.sh package)"; exit 1; }
done

build=$work/build
# The compiler launcher of the calling build (ccache) is kept.
if ! cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DLR_TESTS=OFF -DLR_BENCH=OFF -DLR_DPKG_BUILDFLAGS=ON >"$work/configure.log" 2>&1; then
  tail -n 30 "$work/configure.log"; echo "FAIL: configure"; exit 1
fi
if ! cmake --build "$build" -j "${LR_JOBS:-$(nproc)}" >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log"; echo "FAIL: build"; exit 1
fi
rm -f "$build"/letterrain_*.deb
if ! (cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1; then
  tail -n 30 "$work/cpack.log"; echo "FAIL: cpack"; exit 1
fi
deb=$(ls "$build"/letterrain_*.deb)
[ "$(basename "$deb")" = "letterrain_${version}-1_amd64.deb" ] || bad "the package is $(basename "$deb"), not of version $version-1"

if command -v lintian >/dev/null; then
  # lintian warns that it runs as root; only its findings count.
  lintian -EvIL +pedantic --color never --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    bad "lintian: $(grep -E '^[EW]: ' "$work/lintian.txt" | head -n 20)"
  grep -E '^[EW]: ' "$work/lintian.txt" && bad "lintian reports errors or warnings"
else
  echo "note: lintian is not installed; the package is not linted (bash scripts/deps.sh package)"
fi

x=$work/contents
rm -rf "$x"
dpkg-deb -x "$deb" "$x"
for p in letterrain letterrain-server letterrain-admin letterrain-save letterrain-content; do
  [ -x "$x/usr/games/$p" ] || { bad "usr/games/$p is missing"; continue; }
  [ -f "$x/usr/share/man/man6/$p.6.gz" ] || bad "no man page usr/share/man/man6/$p.6.gz"
  readelf -S "$x/usr/games/$p" | grep -q '\.comment' && bad "$p keeps a .comment section"
  readelf -d "$x/usr/games/$p" | grep -q 'BIND_NOW\|FLAGS.*NOW' || bad "$p is not linked with immediate binding"
done
grep -q '^License: SCOWL' "$x/usr/share/doc/letterrain/copyright" || bad "the copyright file lacks the SCOWL licence"
zcat "$x/usr/share/doc/letterrain/changelog.Debian.gz" | head -n 1 | grep -qF "letterrain (${version}-1)" ||
  bad "changelog.Debian.gz does not start with version ${version}-1"
grep -q '^Documentation=man:letterrain-server(6)' "$x/usr/lib/systemd/system/letterrain-server.service" ||
  bad "the unit's Documentation is not the shipped man page"
grep -q '^ExecStart=/usr/games/letterrain-server ' "$x/usr/lib/systemd/system/letterrain-server.service" ||
  bad "the unit does not start /usr/games/letterrain-server"

# Removing the package stops a running server: its prerm, run as dpkg runs
# it on a machine booted with systemd (a private /run that holds
# systemd/system, in a mount namespace of its own), asks deb-systemd-invoke
# to stop the unit; a stand-in deb-systemd-invoke records what it is asked.
ctl=$work/control
rm -rf "$ctl"
dpkg-deb -e "$deb" "$ctl"
if command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
  mkdir -p "$work/stub"
  printf '#!/bin/sh\necho "$*" >>"%s/invoked.txt"\n' "$work" >"$work/stub/deb-systemd-invoke"
  chmod +x "$work/stub/deb-systemd-invoke"
  rm -f "$work/invoked.txt"
  unshare -m sh -c 'mount -t tmpfs none /run && mkdir -p /run/systemd/system && PATH="$1:$PATH" sh "$2" remove' \
    sh "$work/stub" "$ctl/prerm" >"$work/prerm.log" 2>&1 || bad "prerm remove failed: $(cat "$work/prerm.log")"
  grep -qx 'stop letterrain-server.service' "$work/invoked.txt" 2>/dev/null ||
    bad "removing the package does not stop a running server (prerm asked: $(cat "$work/invoked.txt" 2>/dev/null))"
else
  echo "note: no mount namespace here; the prerm's stop is not tried"
fi

# Installed into a root of its own: dpkg runs the maintainer scripts without
# chroot and tells them the root in DPKG_ROOT.
root=$work/root
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
sdpkg() { dpkg --instdir="$root" --admindir="$root/var/lib/dpkg" --force-script-chrootless --force-not-root "$@"; }
if ! sdpkg --force-depends -i "$deb" >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log"; echo "FAIL: dpkg -i"; exit 1
fi
mkdir -p "$work/home"
for ed in ENG TUR; do
  line=$(cd / && env -i PATH=/usr/bin:/bin HOME="$work/home" "$root/usr/games/letterrain" --headless --edition "$ed" \
    --frames 200 --seed 3 </dev/null 2>"$work/err.txt" | tail -n 1)
  case "$line" in
    *'"yukleniyor":false'*) ;;
    *) bad "the installed $ed game did not reach the menu: $line $(cat "$work/err.txt")" ;;
  esac
done
for p in letterrain letterrain-server letterrain-admin letterrain-save letterrain-content; do
  v=$("$root/usr/games/$p" --version 2>&1 | head -n 1)
  [ "$v" = "$p $version" ] || bad "$p --version says \"$v\", not \"$p $version\""
done
if command -v systemctl >/dev/null; then
  systemctl --root="$root" enable letterrain-server >"$work/enable.log" 2>&1 || bad "systemctl enable: $(cat "$work/enable.log")"
  [ -L "$root/etc/systemd/system/multi-user.target.wants/letterrain-server.service" ] ||
    bad "systemctl enable made no link"
else
  echo "note: no systemctl here; enabling the unit is not tried"
fi
sdpkg --purge letterrain >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; bad "dpkg --purge"; }
left=$(cd "$root" && find . \( -type l -o -type f \) ! -path './var/lib/dpkg/*')
[ -z "$left" ] || bad "purging left: $left"

if [ "$failed" -ne 0 ]; then
  echo "$failed check(s) failed"
  exit 1
fi
echo "package $(basename "$deb"): all checks passed"
