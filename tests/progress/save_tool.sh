#!/usr/bin/env bash
# The save tool's command line: what it prints and which exit code it gives
# for good and bad input.
#
#   save_tool.sh TOOL MIXED_JSON WORKDIR
set -uo pipefail
tool=$1
mixed=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

# expect NAME CODE PATTERN STDIN ARGS...: runs the tool with ARGS and STDIN and
# wants exit code CODE and PATTERN (extended regex) in its stdout or stderr.
expect() {
  local name=$1 code=$2 pattern=$3 input=$4
  shift 4
  "$tool" "$@" <"$input" >out.txt 2>err.txt
  local got=$?
  if [ "$got" -ne "$code" ]; then
    bad "$name: exit code $got, want $code; stderr: $(cat err.txt)"
  elif [ -n "$pattern" ] && ! cat out.txt err.txt | grep -qE -- "$pattern"; then
    bad "$name: output lacks /$pattern/; stdout: $(head -c 300 out.txt); stderr: $(cat err.txt)"
  else
    ok
  fi
}

text() { printf '%s' "$2" >"$1"; }

# A stream whose root object is an empty Int32 array: well formed, not a record.
printf '\x00\x03\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x0f\x03\x00\x00\x00\x00\x00\x00\x00\x08\x0b' >array.bin
text garbage.bin 'hello, this is not a save'
text empty.json ''
text notjson.json '{"bolum": 5,'
text wrongtype.json '{"bolum": "5"}'
text fraction.json '{"jeton": 1.5}'
text unknown.json '{"jetons": 5}'
text twice.json '{"dakika": 1, "dakika": 2}'
text toobig.json '{"dakika": 2147483648}'
text nested.json '{"cicek": [1, "x"]}'
text disagree.json '{"bolum": -999999916, "level": 13}'
text shown.json '{"level": 12, "coins": 345, "kutuK": null}'
text array.json '[1, 2]'
"$tool" write good.bin <"$mixed" 2>/dev/null || bad "writing mixed.json failed"
head -c 300 good.bin >truncated.bin
mkdir -p folder

expect help 0 'Usage: letterrain-save dump FILE' /dev/null --help
expect no-arguments 2 'Usage:' /dev/null
expect unknown-command 2 'Usage:' /dev/null frob good.bin
expect extra-argument 2 'Usage:' /dev/null dump good.bin more
expect dump-missing 2 "cannot read 'missing.bin': No such file" /dev/null dump missing.bin
expect dump-folder 2 "cannot read 'folder'" /dev/null dump folder
expect dump-garbage 2 'not a readable save file: not a BinaryFormatter stream' /dev/null dump garbage.bin
expect dump-truncated 2 'not a readable save file: truncated' /dev/null dump truncated.bin
expect dump-not-a-record 2 'holds no save record: the root object \(id 3\) is an Int32 array' /dev/null dump array.bin
expect dump-good 0 '"level": 57,' /dev/null dump good.bin
expect write-no-stdin 2 'bad record on standard input: not valid JSON' /dev/null write out.bin
expect write-empty 2 'not valid JSON' empty.json write out.bin
expect write-bad-json 2 'not valid JSON' notjson.json write out.bin
expect write-not-object 2 'must be one object' array.json write out.bin
expect write-wrong-type 2 "'bolum' must be an integer" wrongtype.json write out.bin
expect write-fraction 2 "'jeton' must be an integer" fraction.json write out.bin
expect write-unknown-key 2 "unknown key 'jetons'" unknown.json write out.bin
expect write-repeated-key 2 "key 'dakika' appears twice" twice.json write out.bin
expect write-out-of-range 2 "'dakika' 2147483648 does not fit 32 bits" toobig.json write out.bin
expect write-bad-entry 2 "'cicek' entry 1 must be an integer" nested.json write out.bin
expect write-disagree 2 "'bolum' \(shown 12\) and 'level' \(13\) disagree" disagree.json write out.bin
expect write-no-folder 1 'cannot create a temporary file in no/such' shown.json write no/such/out.bin
[ -e out.bin ] && bad "a refused write left out.bin behind" || ok

# A refused write leaves the previous file as it was.
cp good.bin kept.bin
expect write-over-kept 2 'not valid JSON' notjson.json write kept.bin
cmp -s good.bin kept.bin && ok || bad "a refused write changed the existing file"

# Shown values stand for the hidden ones; dump shows both.
expect write-shown 0 '' shown.json write shown.bin
expect dump-shown-hidden 0 '"bolum": -999999916,' /dev/null dump shown.bin
expect dump-shown-level 0 '"coins": 345$' /dev/null dump shown.bin
expect dump-null-string-written-empty 0 '"kutuK": "",' /dev/null dump shown.bin

# dump and write are inverse: the dump of what mixed.json wrote is mixed.json,
# but for its null string, which the record keeps as "".
sed 's/^  "extKelimeRast": null,$/  "extKelimeRast": "",/' "$mixed" >want.json
"$tool" dump good.bin >again.json && diff -u want.json again.json && ok ||
  bad "dump of the written mixed.json differs from it"
"$tool" write again.bin <again.json && cmp -s good.bin again.bin && ok ||
  bad "writing the dump again gave other bytes"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
