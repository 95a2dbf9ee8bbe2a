#!/usr/bin/env bash
# Save file conformance with .NET's own BinaryFormatter, run under Mono.
#
#   run_peer.sh TOOL CHECK WORKDIR
#
# TOOL is the letterrain-save executable; CHECK one of
#   peer_reads_ours  letterrain-save writes mixed.json's record; BinaryFormatter
#                    reads it back and compares every field
#   ours_reads_peer  BinaryFormatter writes the same record; letterrain-save
#                    dump must print exactly mixed.json
#   fresh_bytes      a fresh record written by both sides is byte for byte the
#                    same file, and BinaryFormatter reads ours as fresh
# Exits 77 (skipped) when Mono's compiler or runtime is not installed.
set -euo pipefail
tool=$1
check=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)

for prog in mcs mono; do
  if ! command -v "$prog" >/dev/null; then
    echo "skipped: $prog is not installed (scripts/packages-test.txt lists the Mono packages)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
cd "$work"
export HOME="$work"  # Mono keeps its per-user settings under $HOME
# The record class lives in an assembly named LetterRain, version 1.0.0.0:
# the library name the C++ writer records, so no binder is needed.
mcs -nologo -target:library -out:LetterRain.dll "$here/Veri.cs" </dev/null
mcs -nologo -r:LetterRain.dll -out:peer.exe "$here/Peer.cs" </dev/null

case "$check" in
  peer_reads_ours)
    "$tool" write ours.bin <"$here/mixed.json"
    mono peer.exe check mixed ours.bin </dev/null
    ;;
  ours_reads_peer)
    mono peer.exe write mixed peer.bin </dev/null
    "$tool" dump peer.bin >dump.json </dev/null
    diff -u "$here/mixed.json" dump.json
    ;;
  fresh_bytes)
    mono peer.exe write fresh peer.bin </dev/null
    echo '{}' | "$tool" write ours.bin
    if ! cmp peer.bin ours.bin; then
      echo "BinaryFormatter's bytes:"; od -A x -t x1 peer.bin | head -n 60
      echo "ours:"; od -A x -t x1 ours.bin | head -n 60
      exit 1
    fi
    mono peer.exe check fresh ours.bin </dev/null
    ;;
  *)
    echo "unknown check '$check'" >&2
    exit 2
    ;;
esac
echo "ok: $check"
