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

# A headless run with only --frames writes the screenshot it was asked for,
# and says so when it cannot.
rm -f "$work/frames.png"
"$game" --headless --offline --data-dir "$work/shot" --frames 30 --screenshot "$work/frames.png" </dev/null >/dev/null 2>"$work/err.txt" \
  || bad "--frames with --screenshot failed: $(cat "$work/err.txt")"
[ "$(head -c 4 "$work/frames.png" 2>/dev/null | tail -c 3)" = "PNG" ] || bad "--frames 30 --screenshot wrote no PNG"
"$game" --headless --offline --data-dir "$work/shot" --frames 5 --screenshot /nonexistent-folder/x.png </dev/null >/dev/null 2>"$work/err.txt"
[ $? -eq 1 ] && [ -s "$work/err.txt" ] || bad "a screenshot that cannot be written was not reported"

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

# Saving works: the state line says so with an empty "saveError".
has "$line" saveError '""'

# A --test-level line too short to be a level is not opened, and the run says so.
"$game" --headless --data-dir "$work/eng" --test-level "x*34SHORT*AB0001" --frames 5 </dev/null >/dev/null 2>"$work/err.txt"
grep -q "25 characters or fewer" "$work/err.txt" || bad "a short --test-level line was ignored in silence"

# Options.
help=$("$game" --help)
for opt in --headless --edition --data-dir --frames --seed --offline --help saveError; do
  case "$help" in *"$opt"*) ;; *) bad "--help does not list $opt" ;; esac
done
for args in "--edition XYZ" "--frames" "--frames -3" "--seed x" "--bogus"; do
  # shellcheck disable=SC2086
  "$game" --headless $args >/dev/null 2>"$work/err.txt" </dev/null
  code=$?
  [ "$code" -eq 2 ] || bad "'$args' gave exit code $code, want 2"
  [ -s "$work/err.txt" ] || bad "'$args' printed no message"
done

# The window's checks need a build with the window backend.
window=0
case "$help" in *--offscreen*) window=1 ;; esac

# start_game DIR ARGS...: the game in the background on the data folder DIR
# (pid in $pid, output in DIR.out and DIR.err), once it has read its files.
start_game() {
  local dir=$1
  shift
  set -m  # a job of its own: the shell's background jobs would ignore SIGINT
  "$game" --data-dir "$dir" "$@" </dev/null >"$dir.out" 2>"$dir.err" &
  pid=$!
  set +m
  for _ in $(seq 100); do [ -e "$dir/.lock" ] && break; sleep 0.1; done
  sleep 2
}
# stop_game: waits up to 20 s for $pid to end; its exit code in $code.
stop_game() {
  for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null && bad "game $pid did not end"
  wait "$pid"
  code=$?
}

# SIGTERM, SIGINT and SIGHUP end a run as a quit does: the save written, the
# state line printed, status 0.
modes="--headless"
[ "$window" -eq 1 ] && modes="--headless --offscreen"
for mode in $modes; do
  for sig in TERM INT HUP; do
    d="$work/sig-${mode#--}-$sig"
    mkdir -p "$d"
    echo '{"level": 7, "coins": 315}' | "$savetool" write "$d/lrveri01.json"
    start_game "$d" "$mode" --offline --frames 2000000000
    rm -f "$d/lrveri01.json"  # read at start; the quit must write it again
    kill -"$sig" "$pid"
    stop_game
    [ "$code" -eq 0 ] || bad "$mode SIG$sig: exit code $code, want 0"
    has "$(tail -n 1 "$d.out")" level 7
    "$savetool" dump "$d/lrveri01.json" 2>/dev/null | grep -qE '"level": ?7' || bad "$mode SIG$sig: the save was not written"
  done
done

# One game per data folder: a second one says so and ends with status 1.
d="$work/twice"
mkdir -p "$d"
start_game "$d" --headless --offline --frames 2000000000
for mode in $modes; do
  "$game" "$mode" --data-dir "$d" --frames 5 </dev/null >/dev/null 2>"$work/err.txt"
  code=$?
  [ "$code" -eq 1 ] || bad "a second $mode game on one data folder: exit code $code, want 1"
  grep -q "already running with this data folder" "$work/err.txt" || bad "a second $mode game did not say why: $(cat "$work/err.txt")"
done
kill -TERM "$pid"
stop_game
[ "$code" -eq 0 ] || bad "the first game ended with $code after the second was refused"

if [ "$window" -eq 1 ]; then
  # No display: the window says so and ends with status 1 (no invisible window).
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$work/nodisplay" --frames 20 </dev/null >/dev/null 2>"$work/err.txt"
  code=$?
  [ "$code" -eq 1 ] || bad "no display: exit code $code, want 1"
  grep -q "no display was found" "$work/err.txt" || bad "no display: no message: $(cat "$work/err.txt")"
  # Standard error stays empty without --verbose, with or without a sound card.
  "$game" --offscreen --offline --data-dir "$work/quiet" --frames 60 </dev/null >/dev/null 2>"$work/err.txt"
  [ -s "$work/err.txt" ] && bad "the window wrote to standard error without --verbose: $(head -c 600 "$work/err.txt")"
fi

# The clock: --clock starts the game's local clock, the script's clock command
# moves it, and it runs on with the frames. The day rule seen here: from level
# 11 on, the first Play of a day opens the rank screen (the menu stays,
# oyunModu 0) and the next one starts the level (oyunModu 1).
# clock_run START SCRIPT: the oyunModu of each "state" line, space-separated.
clock_run() {
  local d="$work/clock"
  rm -rf "$d"
  mkdir -p "$d"
  echo '{"level": 20, "coins": 315}' | "$savetool" write "$d/lrveri01.json"
  printf "$2" >"$work/clock.txt"
  "$game" --headless --offline --seed 5 --data-dir "$d" --clock "$1" --script "$work/clock.txt" </dev/null 2>"$work/err.txt" |
    head -n -1 | sed -n 's/.*"oyunModu":\([0-9]*\).*/\1/p' | tr '\n' ' '
}
day='play\nseconds 3\nstate\nplay\nseconds 3\nstate\npress btnMenu\nseconds 2\n'
while IFS='|' read -r start more want what; do
  got=$(clock_run "$start" "$day$more")
  [ "$got" = "$want" ] || bad "clock: $what: oyunModu $got, want $want"
done <<TABLE
2026-12-23 10:00|clock 2026-12-23 11:00\nplay\nseconds 3\nstate\n|0 1 1 |a later hour of the same day plays
2026-12-23 10:00|clock 2026-12-24 09:00\nplay\nseconds 3\nstate\n|0 1 0 |the next day shows the rank screen again
2026-12-23 23:59|frames 2400\nplay\nseconds 3\nstate\n|0 1 0 |the clock runs on past midnight
TABLE
"$game" --headless --clock "2026-02-30 10:00" --frames 1 </dev/null >/dev/null 2>"$work/err.txt"
[ $? -eq 2 ] && [ -s "$work/err.txt" ] || bad "--clock with a date that does not exist was taken"
case "$help" in *--clock*"clock YYYY-MM-DD HH:MM"*) ;; *) bad "--help does not explain --clock and the clock command" ;; esac

# A settings file naming an address that every request would be refused from
# (plain http beyond this machine, another scheme) is refused at start with
# the request layer's words; https and this machine's http are taken.
while IFS='|' read -r setting want; do
  printf '%s\n' "$setting" >"$work/settings.conf"
  "$game" --headless --offline --data-dir "$work/settings" --settings "$work/settings.conf" --frames 1 </dev/null >/dev/null 2>"$work/err.txt"
  code=$?
  [ "$code" -eq "$want" ] || bad "settings '$setting': exit code $code, want $want"
  if [ "$want" -eq 2 ]; then
    grep -q "refused: not HTTPS and not this machine" "$work/err.txt" || bad "settings '$setting': $(cat "$work/err.txt")"
  fi
done <<TABLE
server = http://192.0.2.7:8640|2
server = ftp://127.0.0.1/|2
server = http://127.0.0.1.example.net|2
message_page = http://192.0.2.7/lr-android|2
server = https://192.0.2.7|0
server = http://127.0.0.1:8640|0
server = http://localhost:8640|0
TABLE

# A data folder that cannot be written is named on the loading panel, in the
# edition's language (a path through a plain file: even root cannot write it).
touch "$work/plain"
for ed in "ENG|The data folder cannot be written ($work/plain/data); progress will not be saved." \
          "TUR|Veri klasörüne yazılamıyor ($work/plain/data); ilerleme kaydedilemeyecek."; do
  line=$(run --edition "${ed%%|*}" --data-dir "$work/plain/data" --frames 300)
  case "$line" in *"${ed#*|}"*) ;; *) bad "unwritable data folder not shown in ${ed%%|*}: $line" ;; esac
  has "$line" yukleniyor false
  # Then over the menu, as a balloon.
  case "$line" in *'"extraBalon":"'"${ed#*|}"'"'*) ;; *) bad "no balloon about the unwritable data folder in ${ed%%|*}: $line" ;; esac
done

# The envelope's day: a counter raised by found words stays through a later
# start on the same day and starts again (at -5 to -2) on the next day.
d="$work/envelope"
mkdir -p "$d"
"$game" --headless --offline --seed 5 --data-dir "$d" --clock "2026-12-23 10:00" --autoplay 6 </dev/null >/dev/null 2>&1
count() { "$game" --headless --offline --seed 5 --data-dir "$d" --clock "$1" --frames 300 </dev/null 2>/dev/null | tail -n 1 | sed -n 's/.*"iSayac":\(-*[0-9]*\).*/\1/p'; }
same=$(count "2026-12-23 18:00")
[ "${same:--99}" -ge -1 ] 2>/dev/null || bad "envelope: the counter after six levels is $same, want -1 or more"
[ "$(count "2026-12-23 19:00")" = "$same" ] || bad "envelope: the counter changed on the same day"
next=$(count "2026-12-24 08:00")
[ "${next:-0}" -ge -5 ] 2>/dev/null && [ "$next" -le -2 ] || bad "envelope: the next day's counter is $next, want -5 to -2"

[ "$failed" -eq 0 ] && echo "command line: all checks passed"
exit "$failed"
