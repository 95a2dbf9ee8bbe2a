#!/usr/bin/env bash
# letterrain's command line: the headless run and its state line, the options
# and their errors, and a save that survives a restart.
#
#   cli.sh GAME SAVE_TOOL WORKDIR
set -uo pipefail
game=$1
savetool=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failed=0
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

# has LINE KEY VALUE: the state line holds "KEY":VALUE.
has() {
  case "$1" in
    *"\"$2\":$3"*) ;;
    *) bad "state line lacks \"$2\":$3 in: $1" ;;
  esac
}

run() { "$game" --headless --seed 5 "$@" </dev/null 2>"$work/err.txt" | tail -n 1; }

line=$(run --edition ENG --data-dir "$work/eng" --frames 300)
has "$line" edition '"ENG"'
has "$line" oyunModu 0
has "$line" yukleniyor false
has "$line" level 1
has "$line" coins 100
has "$line" levels 2652
# The complete content: the exact level counts, at least 5,000 question entries.
case "$line" in *'"questions":'[5-9][0-9][0-9][0-9],*) ;; *) bad "fewer than 5000 question entries: $line" ;; esac
[ "$(echo "$line" | sed -n 's/.*"bonus":\([0-9]*\).*/\1/p')" -ge 110 ] 2>/dev/null || bad "fewer than 110 bonus levels: $line"
case "$line" in *'"txYuklemeHata":"* Backup!\n"'*) ;; *) bad "fresh start lacks its backup note: $line" ;; esac

line=$(run --edition TUR --data-dir "$work/tur" --frames 20 --offline)
has "$line" edition '"TUR"'
has "$line" yukleniyor true
has "$line" levels 4363
[ "$(echo "$line" | sed -n 's/.*"bonus":\([0-9]*\).*/\1/p')" -ge 181 ] 2>/dev/null || bad "fewer than 181 bonus levels: $line"

# A save at level 3 or later survives a restart; the seed fixes the player number.
echo '{"level": 7, "coins": 315, "oyuncuNo": "ABC-123-456"}' | "$savetool" write "$work/eng/lrveri01.json" \
  || bad "save tool could not write a save"
line=$(run --edition ENG --data-dir "$work/eng" --frames 300)
has "$line" level 7
has "$line" coins 315
has "$line" oyuncuNo '"ABC-123-456"'
"$savetool" dump "$work/eng/lrveri01.json" | grep -qE '"level": ?7' || bad "the quit did not write the save back"

# Garbage in the save file: the game starts and says so.
printf 'not a save' >"$work/eng/lrveri01.json"
line=$(run --edition ENG --data-dir "$work/eng" --frames 300)
case "$line" in *'Data read Error'*) ;; *) bad "garbage save not reported: $line" ;; esac
has "$line" yukleniyor false

# Options.
help=$("$game" --help)
for opt in --headless --edition --data-dir --frames --seed --offline --help; do
  case "$help" in *"$opt"*) ;; *) bad "--help does not list $opt" ;; esac
done
for args in "--edition XYZ" "--frames" "--frames -3" "--seed x" "--bogus"; do
  # shellcheck disable=SC2086
  "$game" --headless $args >/dev/null 2>"$work/err.txt" </dev/null
  code=$?
  [ "$code" -eq 2 ] || bad "'$args' gave exit code $code, want 2"
  [ -s "$work/err.txt" ] || bad "'$args' printed no message"
done

[ "$failed" -eq 0 ] && echo "command line: all checks passed"
exit "$failed"
