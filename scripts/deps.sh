#!/usr/bin/env bash
# Installs whatever Debian packages a purpose needs and the machine lacks:
#
#   deps.sh [run]      building and playing (scripts/packages-run.txt)
#   deps.sh web        that and the web edition's build (packages-web.txt)
#   deps.sh package    that and making the Debian package (packages-package.txt)
#   deps.sh test       everything the test command needs (packages-test.txt
#                      and all of the above)
#   deps.sh --list PURPOSE   print the packages of PURPOSE, one a line
#
# No service of what it installs is left running or enabled: services do not
# start during the install (a policy-rc.d that refuses, unless the machine
# has its own), and the servers the tests start on loopback themselves
# (postgresql, nginx) are disabled, and stopped on a booted machine, when
# this run installed them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
purposes=("$@")
[ ${#purposes[@]} -gt 0 ] || purposes=(run)
files=()
for purpose in "${purposes[@]}"; do
  case "$purpose" in
    run) files+=(run) ;;
    web) files+=(run web) ;;
    package) files+=(run package) ;;
    test) files+=(run test web package) ;;
    *) echo "deps.sh: unknown purpose $purpose (run, web, package or test)" >&2; exit 2 ;;
  esac
done

wanted=()
for f in $(printf '%s\n' "${files[@]}" | awk '!seen[$0]++'); do
  while read -r pkg; do
    pkg=${pkg%%#*}; pkg=$(echo "$pkg" | xargs)
    [ -n "$pkg" ] && wanted+=("$pkg")
  done < "$here/packages-$f.txt"
done
mapfile -t wanted < <(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++')
if [ "$list" = 1 ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
[ ${#missing[@]} -gt 0 ] || exit 0

# The services of the test servers, by package (only those this run installs).
declare -A units=([postgresql]=postgresql.service [nginx-light]=nginx.service)
quiet_units=()
for pkg in "${missing[@]}"; do
  [ -n "${units[$pkg]:-}" ] && quiet_units+=("${units[$pkg]}")
done

echo "Installing: ${missing[*]}"
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
policy=/usr/sbin/policy-rc.d
own_policy=0
if [ ! -e "$policy" ]; then
  # invoke-rc.d and deb-systemd-invoke ask this before starting a service:
  # 101 means "not allowed".
  printf '#!/bin/sh\n# Made by letterrain scripts/deps.sh while it installs; removed after.\nexit 101\n' |
    $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  own_policy=1
fi
cleanup() { [ "$own_policy" = 0 ] || $SUDO rm -f "$policy"; }
trap cleanup EXIT
$SUDO apt-get update -q </dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null

for unit in "${quiet_units[@]}"; do
  command -v systemctl >/dev/null || break
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now "$unit" >/dev/null 2>&1 || true
  else
    $SUDO systemctl disable "$unit" >/dev/null 2>&1 || true
  fi
  echo "deps.sh: $unit is disabled and not running (the tests start their own server on loopback)"
done
