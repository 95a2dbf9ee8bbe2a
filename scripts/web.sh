#!/usr/bin/env bash
# Builds the web edition into build-web/site/: the page, the game as
# WebAssembly, both editions' content, the fonts, a web app manifest with
# icons and a service worker. The libraries the game needs (SDL2, SDL2_ttf,
# FreeType, zlib, simdjson, libsodium) are compiled from Debian's source
# packages with Debian's emscripten; their builds are kept in build-web/ so a
# rebuild compiles only the game. Nothing is downloaded at build time other
# than those source packages from the archive the machine already uses.
#
#   bash scripts/web.sh            build (LR_JOBS=N to choose the parallel jobs;
#                                  LR_WEB_SOURCE=DIR to build another copy of the tree)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${LR_WEB_BUILD:-$top/build-web}
jobs=${LR_JOBS:-$(nproc)}
tree=${LR_WEB_SOURCE:-$top}
src=$out/src
deps=$out/deps
mkdir -p "$src" "$deps/lib" "$deps/include"

# emscripten runs its tools under Debian's python3 (another python3 earlier
# on PATH breaks its subprocess calls) and its optimiser needs acorn from
# Debian's node modules.
export PATH="/usr/bin:/bin:$PATH"
export NODE_PATH=/usr/share/nodejs
for tool in emcc em++ emar emcmake; do
  command -v "$tool" >/dev/null || { echo "web.sh: $tool is missing (bash scripts/deps.sh web)" >&2; exit 1; }
done
[ -d /usr/share/nodejs/acorn ] || { echo "web.sh: acorn is missing from /usr/share/nodejs (node-acorn)" >&2; exit 1; }
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo

# --- Debian source packages ------------------------------------------------

# A deb-src entry for each entry of the Debian archive the machine already
# has (same address, suites, components and signing key), so `apt-get
# source` reads the same archive. Entries of other archives are left alone.
add_source_entries() {
  local list=/etc/apt/sources.list.d/letterrain-src.list deb822=/etc/apt/sources.list.d/letterrain-src.sources
  [ -f "$list" ] || [ -f "$deb822" ] && return 0
  local lines stanzas
  lines=$(sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)$/deb-src \1/p' /etc/apt/sources.list 2>/dev/null \
    | awk '{ for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/ && $i !~ /=/) { if ($i ~ /\/debian\/?$/) print; break } }' || true)
  stanzas=$(for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$deb822" ] || continue
      awk 'BEGIN { RS = ""; FS = "\n" }
           { deb = 0; ok = 0
             for (i = 1; i <= NF; i++) {
               if ($i ~ /^Types:/ && $i ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1
               if ($i ~ /^URIs:/ && $i ~ /\/debian\/?([[:space:]]|$)/) ok = 1
             }
             if (!deb || !ok) next
             for (i = 1; i <= NF; i++) {
               if ($i ~ /^Types:/) print "Types: deb-src"
               else if ($i !~ /^#/) print $i
             }
             print "" }' "$f"
    done)
  if [ -z "$lines" ] && [ -z "$stanzas" ]; then
    echo "web.sh: no Debian archive entry in /etc/apt/sources.list*, so no source packages" >&2
    return 1
  fi
  echo "web.sh: adding source entries for the machine's Debian archive"
  [ -z "$lines" ] || echo "$lines" | $SUDO tee "$list" >/dev/null
  [ -z "$stanzas" ] || echo "$stanzas" | $SUDO tee "$deb822" >/dev/null
  if ! $SUDO apt-get update -q </dev/null >/dev/null; then
    echo "web.sh: apt-get update failed with the source entries; they are taken out again" >&2
    $SUDO rm -f "$list" "$deb822"
    return 1
  fi
}

# The unpacked source of a Debian source package (fetched once into $src).
source_dir() {
  local pkg=$1 glob=$2 dir
  dir=$(ls -d "$src"/$glob 2>/dev/null | head -n 1 || true)
  if [ -z "$dir" ]; then
    add_source_entries >&2
    (cd "$src" && apt-get source -q "$pkg" </dev/null >&2) || { echo "web.sh: apt-get source $pkg failed" >&2; return 1; }
    dir=$(ls -d "$src"/$glob 2>/dev/null | head -n 1)
  fi
  echo "$dir"
}

# --- the libraries -----------------------------------------------------------

# Each library is built once; its stamp holds the source folder it came from.
built() { [ -f "$deps/stamp-$1" ] && [ "$(cat "$deps/stamp-$1")" = "$2" ]; }
mark() { echo "$2" >"$deps/stamp-$1"; }

# Compiles C or C++ files into a static library with the given flags
# (through a small ninja file, so the files compile in parallel).
#   compile_lib NAME.a OBJDIR FLAGS... -- FILES...
compile_lib() {
  local name=$1 objdir=$2; shift 2
  local flags=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  rm -rf "$objdir"; mkdir -p "$objdir"
  {
    echo "rule cc"
    echo "  command = emcc ${flags[*]} -c \$in -o \$out"
    echo "rule cxx"
    echo "  command = em++ ${flags[*]} -c \$in -o \$out"
    echo "rule ar"
    echo "  command = rm -f \$out && emar rcs \$out \$in"
    local objs=() n=0 f
    for f in "$@"; do
      n=$((n + 1))
      case "$f" in *.cpp) echo "build $objdir/$n.o: cxx $f";; *) echo "build $objdir/$n.o: cc $f";; esac
      objs+=("$objdir/$n.o")
    done
    echo "build $deps/lib/$name: ar ${objs[*]}"
  } >"$objdir/build.ninja"
  ninja -C "$objdir" -j "$jobs" >"$objdir/build.log" 2>&1 || { tail -n 30 "$objdir/build.log" >&2; return 1; }
}

zlib_src=$(source_dir zlib 'zlib-*/')
if ! built zlib "$zlib_src"; then
  echo "== zlib"
  compile_lib libz.a "$out/obj-zlib" -O2 -DZ_HAVE_UNISTD_H -- \
    "$zlib_src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$zlib_src"/zlib.h "$zlib_src"/zconf.h "$deps/include/"
  mark zlib "$zlib_src"
fi

simdjson_src=$(source_dir simdjson 'simdjson-*/')
if ! built simdjson "$simdjson_src"; then
  echo "== simdjson"
  compile_lib libsimdjson.a "$out/obj-simdjson" -O2 -std=c++17 -- "$simdjson_src/singleheader/simdjson.cpp"
  cp "$simdjson_src/singleheader/simdjson.h" "$deps/include/"
  mark simdjson "$simdjson_src"
fi

sodium_src=$(source_dir libsodium 'libsodium-*/')
if ! built sodium "$sodium_src"; then
  echo "== libsodium"
  ver=$(sed -n 's/^AC_INIT(\[libsodium\],\[\([0-9.]*\)\].*/\1/p' "$sodium_src/configure.ac")
  major=$(sed -n 's/^SODIUM_LIBRARY_VERSION_MAJOR=\([0-9]*\).*/\1/p' "$sodium_src/configure.ac")
  minor=$(sed -n 's/^SODIUM_LIBRARY_VERSION_MINOR=\([0-9]*\).*/\1/p' "$sodium_src/configure.ac")
  inc="$sodium_src/src/libsodium/include/sodium"
  sed -e "s/@VERSION@/$ver/" -e "s/@SODIUM_LIBRARY_VERSION_MAJOR@/$major/" -e "s/@SODIUM_LIBRARY_VERSION_MINOR@/$minor/" \
      -e "s/@SODIUM_LIBRARY_MINIMAL_DEF@//" "$inc/version.h.in" >"$inc/version.h"
  mapfile -t files < <(find "$sodium_src/src/libsodium" -name '*.c' | sort)
  compile_lib libsodium.a "$out/obj-sodium" -O2 -DNATIVE_LITTLE_ENDIAN=1 -DHAVE_WEAK_SYMBOLS=1 -DCONFIGURED=1 \
    -I"$inc" -I"$inc/private" -Wno-unused-command-line-argument -- "${files[@]}"
  rm -rf "$deps/include/sodium"
  cp -r "$inc" "$deps/include/sodium"
  cp "$sodium_src/src/libsodium/include/sodium.h" "$deps/include/"
  mark sodium "$sodium_src"
fi

# CMake projects: configure for emscripten, build, install into $deps.
cmake_lib() {
  local name=$1 dir=$2; shift 2
  emcmake cmake -S "$dir" -B "$out/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$out/build-$name.log" 2>&1 || { tail -n 30 "$out/build-$name.log" >&2; return 1; }
  cmake --build "$out/build-$name" -j "$jobs" >>"$out/build-$name.log" 2>&1 || { tail -n 30 "$out/build-$name.log" >&2; return 1; }
  cmake --install "$out/build-$name" >>"$out/build-$name.log" 2>&1
}

# FreeType with the TrueType modules alone (web/ftmodule.h): the game's
# fonts are TrueType, and the other formats' drivers were a sixth of the
# WebAssembly; and without the options those fonts never use (web/ftoption.h).
freetype_src=$(source_dir freetype 'freetype-*/')
ft_modules=$(cat "$tree/web/ftmodule.h" "$tree/web/ftoption.h" | sha256sum | cut -c1-12)
if ! built freetype "$freetype_src $ft_modules"; then
  echo "== FreeType"
  mkdir -p "$deps/ftconfig"
  cp "$tree/web/ftmodule.h" "$deps/ftconfig/lr_ftmodule.h"
  cp "$tree/web/ftoption.h" "$deps/ftconfig/lr_ftoption.h"
  cmake_lib freetype "$freetype_src" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$deps/include" \
    -DZLIB_LIBRARY="$deps/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DCMAKE_C_FLAGS=-DFT_CONFIG_MODULES_H=\\\"lr_ftmodule.h\\\" -DFT_CONFIG_OPTIONS_H=\\\"lr_ftoption.h\\\" -I$deps/ftconfig"
  mark freetype "$freetype_src $ft_modules"
fi

sdl_src=$(source_dir libsdl2 'libsdl2-2*/')
# SDL without the parts the game does not use on the web (its own
# renderer, OpenGL, joysticks, haptics, sensors, power and locale queries):
# it draws surfaces into the canvas and plays sound.
sdl_parts="-DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF"
sdl_patch=$( (sha256sum "$tree/web/sdl_framebuffer.py"; echo "$sdl_parts") | sha256sum | cut -c1-12)
if ! built sdl2 "$sdl_src $sdl_patch"; then
  echo "== SDL2"
  python3 "$tree/web/sdl_framebuffer.py" "$sdl_src"
  # shellcheck disable=SC2086
  cmake_lib sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF $sdl_parts
  mark sdl2 "$sdl_src $sdl_patch"
fi

ttf_src=$(source_dir libsdl2-ttf 'libsdl2-ttf-*/')
if ! built ttf "$ttf_src"; then
  echo "== SDL2_ttf"
  cmake_lib ttf "$ttf_src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$deps/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$deps/include/freetype2" \
    -DFREETYPE_LIBRARY="$deps/lib/libfreetype.a"
  mark ttf "$ttf_src"
fi
echo "web.sh: libraries ready in $deps"

# --- the game ------------------------------------------------------------------

# Built for size (-Os): a tenth less to download than -O3, and the frames
# stay well inside their budget (tests/web).

echo "== the game"
# A build folder made for another copy of the tree starts afresh.
if [ -f "$out/game/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$tree/web" "$out/game/CMakeCache.txt"; then
  rm -rf "$out/game"
fi
emcmake cmake -S "$tree/web" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DLR_WEB_DEPS="$deps" -DLR_WEB_PROFILE="${LR_WEB_PROFILE:-OFF}" \
  >"$out/game-configure.log" 2>&1 || { tail -n 30 "$out/game-configure.log" >&2; exit 1; }
cmake --build "$out/game" -j "$jobs"

# --- the site ------------------------------------------------------------------

echo "== the site"
site=$out/site
rm -rf "$site.new"
mkdir -p "$site.new/icons" "$site.new/lr/scene" "$site.new/lr/app/ayarlar" "$site.new/usr/share/fonts/truetype/noto"
cp "$out/game/letterrain.js" "$out/game/letterrain.wasm" "$site.new/"
cp "$tree/web/manifest.webmanifest" "$tree/web/manifest-tr.webmanifest" "$site.new/"
cp "$tree/scene/scene.json" "$site.new/lr/scene/"
# Each dictionary goes in its compact form (web/make_dawg.py), which the game
# searches in place: a third of the download and a fraction of the memory
# of the JSON lists. It is made again when the JSON or the tool changes.
mkdir -p "$out/dawg"
for ed in ENG TUR; do
  mkdir -p "$site.new/lr/content/$ed"
  cp "$tree/content/$ed/"{levels,bonus,questions}.json "$site.new/lr/content/$ed/"
  cp "$tree/app/ayarlar/$ed.conf" "$site.new/lr/app/ayarlar/"
  sig=$(cat "$tree/content/$ed/dictionary.json" "$tree/web/make_dawg.py" | sha256sum | cut -c1-16)
  if [ "$(cat "$out/dawg/$ed.sig" 2>/dev/null)" != "$sig" ]; then
    python3 "$tree/web/make_dawg.py" "$tree/content/$ed/dictionary.json" "$out/dawg/$ed.dawg"
    echo "$sig" >"$out/dawg/$ed.sig"
  fi
  cp "$out/dawg/$ed.dawg" "$site.new/lr/content/$ed/dictionary.dawg"
done
# The fonts cut to the letters the editions show (Latin with Turkish, the
# punctuation, bullets and currency signs the game's texts use; from the
# Arabic face only its ornate brackets), a twentieth of their size. Without
# fontTools the whole fonts are sent.
fonts=$out/fonts
subset_sig=$(sha256sum "$tree/scripts/web.sh" | cut -c1-12)
main_letters="U+0020-007E,U+00A0-017F,U+0218-021B,U+02C6-02DD,U+2010-2027,U+2030-203A,U+2044,U+20AC,U+20BA,U+2122,U+2190-2193,U+2212,U+25CF,U+FFFD"
mkdir -p "$fonts"
for pair in "NotoSans-Bold.ttf $main_letters" "NotoSansArabic-Bold.ttf U+FD3E-FD3F"; do
  font=${pair%% *} letters=${pair#* }
  f=/usr/share/fonts/truetype/noto/$font
  [ -f "$f" ] || { echo "web.sh: $f is missing (fonts-noto-core)" >&2; exit 1; }
  if [ ! -f "$fonts/$font" ] || [ "$(cat "$fonts/$font.sig" 2>/dev/null)" != "$subset_sig $letters" ]; then
    if python3 -c "import fontTools.subset" 2>/dev/null; then
      python3 -m fontTools.subset "$f" --unicodes="$letters" --layout-features=kern,liga --no-hinting --desubroutinize \
        --output-file="$fonts/$font"
      echo "$subset_sig $letters" >"$fonts/$font.sig"
    else
      echo "web.sh: no fontTools (python3-fonttools), so $font is sent whole" >&2
      cp "$f" "$fonts/$font"
      rm -f "$fonts/$font.sig"
    fi
  fi
  cp "$fonts/$font" "$site.new/usr/share/fonts/truetype/noto/"
done
icons=$out/icons
if [ ! -f "$icons/maskable-512.png" ] || [ "$tree/web/make_icons.py" -nt "$icons/maskable-512.png" ]; then
  python3 "$tree/web/make_icons.py" "$icons" 192 512
fi
cp "$icons"/icon-192.png "$icons"/icon-512.png "$icons"/maskable-512.png "$site.new/icons/"
# The page, its script and the service worker, with every file's content
# hash (files are asked for as NAME?h=HASH) and the build's name, the hash
# of them all, so a changed file makes a new offline copy.
version=$(python3 "$tree/web/stamp_site.py" "$site.new" "$tree/web")
# Compressed copies beside the larger files, which letterrain-server --web
# sends to browsers that take gzip or brotli (brotli makes the dictionaries
# a fifth smaller again).
find "$site.new" -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.json' -o -name '*.ttf' -o -name '*.conf' -o -name '*.dawg' \) \
  -size +1k -print0 >"$out/compress.list"
xargs -0 -P "$jobs" -n 4 gzip -9 -k -n -f <"$out/compress.list"
if command -v brotli >/dev/null; then
  xargs -0 -P "$jobs" -n 1 brotli -q 11 -k -f <"$out/compress.list"
else
  echo "web.sh: no brotli here; the site is compressed with gzip only" >&2
fi
rm -rf "$site"
mv "$site.new" "$site"
echo "web.sh: the site is in $site (build $version)"
