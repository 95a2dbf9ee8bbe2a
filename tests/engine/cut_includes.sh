#!/usr/bin/env bash
# The parts already cut from the game manager reach the game only through
# their narrow interfaces: while their folders still build in one library
# (where an include root cannot keep them apart), their files must not
# include a header of a folder above them. (The garden still includes the
# save record, progress/Veri.h, where its flowers' drops are kept.)
#
#   cut_includes.sh SOURCE_DIR
set -uo pipefail
src=$1
fail=0
#  file                                          refused include prefixes
rules=(
  "extras/ZarfKod.h                              core/ progress/ services/ app/"
  "extras/ZarfKod.cpp                            core/ progress/ services/ app/"
  "extras/ZarfOyunu.h                            core/ progress/ services/ app/ engine/"
  "extras/CicekKod.h                             core/ progress/ services/ app/"
  "extras/CicekKod.cpp                           core/ services/ app/"
  "extras/CicekSulama.cpp                        core/ services/ app/"
  "extras/CicekGuncelle.cpp                      core/ services/ app/"
  "extras/UcanDamla.h                            core/ progress/ services/ app/"
  "extras/UcanDamla.cpp                          core/ progress/ services/ app/"
  "extras/CicekOyunu.h                           core/ progress/ services/ app/ engine/"
  "tools/letterrain-content/dogrula/Dogrula.h    core/ progress/ extras/ services/ app/Oyun.h"
  "tools/letterrain-content/dogrula/Dogrula.cpp  core/ progress/ extras/ services/ app/Oyun.h"
  "app/Bulmaca.h                                 core/ progress/ extras/ services/ backends/"
)
for rule in "${rules[@]}"; do
  read -r file refused <<<"$rule"
  [ -f "$src/$file" ] || { echo "FAIL: $file is missing"; fail=1; continue; }
  for prefix in $refused; do
    if hit=$(grep -n "^#include \"$prefix" "$src/$file"); then
      echo "FAIL: $file includes $prefix: $hit"
      fail=1
    fi
  done
done
[ $fail = 0 ] && echo "cut parts: ${#rules[@]} files include nothing above them"
exit $fail
