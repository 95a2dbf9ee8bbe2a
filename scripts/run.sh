#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it with its embedded
# defaults. Extra arguments go to the game (see `letterrain --help`).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target letterrain
exec "$top/build/app/letterrain" "$@"
