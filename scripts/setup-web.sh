#!/usr/bin/env bash
# Installs what the web build needs and builds SDL2 for the web once into a cache.
#   - Debian's emscripten and chromium (and the native build's packages, through setup.sh);
#   - SDL2's Debian source package, built with emcmake into
#     ${RINGSIDE_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/ringside-web}/sdl2-<version>/;
#   - playwright-core from npm into web/test/node_modules, for the browser tests.
# Safe to run again: a cached SDL2 is kept, packages already there are not asked for.
# Prints the cache folder as its last line; the web preset finds it there too.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    echo "setup-web: needs root for: $*" >&2
    exit 1
  fi
}

# apt and dpkg may be busy for a moment with another install on the same machine.
apt_retry() {
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    if as_root env DEBIAN_FRONTEND=noninteractive "$@"; then return 0; fi
    echo "setup-web: apt busy or failed, retrying ($i)" >&2
    sleep 6
  done
  return 1
}

packages=(emscripten binaryen chromium dpkg-dev nodejs npm brotli gzip python3 fonttools)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm may come from elsewhere on a developer's machine; take them as they are.
if command -v node >/dev/null && command -v npm >/dev/null; then
  kept=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || kept+=("$p"); done
  missing=("${kept[@]}")
fi

# SDL2's source package comes from the same places the machine's binary packages come from:
# every binary source line or stanza gets its source twin.
enable_sources() {
  local list=/etc/apt/sources.list.d/ringside-web-src.sources
  [ -e "$list" ] && return 0
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    [ "$f" = "$list" ] && continue
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*deb( |$|\n)/ && !/deb-src/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$tmp.list"
  done
  [ -s "$tmp" ] && as_root install -m 644 "$tmp" "$list"
  [ -s "$tmp.list" ] && as_root install -m 644 "$tmp.list" /etc/apt/sources.list.d/ringside-web-src.list
  rm -f "$tmp" "$tmp.list"
  need_update=1
}

need_update=0
cache=${RINGSIDE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ringside-web}
sdl_version=$(dpkg-query -W -f='${Version}' libsdl2-dev | sed 's/+.*//; s/-.*//')
sdl_prefix=$cache/sdl2-$sdl_version
zlib_prefix=$cache/zlib
if [ ! -e "$sdl_prefix/lib/libSDL2.a" ] || [ ! -e "$zlib_prefix/lib/libz.a" ]; then
  enable_sources
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  echo "setup-web: installing ${missing[*]:-nothing; reading source lists}"
  apt_retry apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || apt_retry apt-get install -y --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Unpacks Debian's source package $1, at the version of binary package $2, into $work/$1/src.
unpack_source() {
  local source=$1 binary=$2 version
  version=$(dpkg-query -W -f='${Version}' "$binary" 2>/dev/null || apt-cache policy "$binary" | sed -n 's/ *Candidate: //p')
  echo "setup-web: building $source $version for the web"
  mkdir -p "$work/$source"
  (cd "$work/$source" && apt-get source -qq --download-only "$source=$version" \
     && dpkg-source -x --skip-patches ./*.dsc src >/dev/null)
}

# Builds the unpacked source package $1 with emcmake into prefix $2; the rest are its CMake
# options.
cmake_for_web() {
  local source=$1 prefix=$2
  shift 2
  emcmake cmake -S "$work/$source/src" -B "$work/$source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$source/configure.log" \
    || { cat "$work/$source/configure.log"; exit 1; }
  cmake --build "$work/$source/build" -j"${JOBS:-4}" >"$work/$source/build.log" \
    || { tail -50 "$work/$source/build.log"; exit 1; }
  cmake --install "$work/$source/build" >/dev/null
}

# Emscripten's backends need no system libraries, and the page runs no threads.
if [ ! -e "$sdl_prefix/lib/libSDL2.a" ]; then
  unpack_source libsdl2 libsdl2-dev
  cmake_for_web libsdl2 "$sdl_prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF
fi
# zlib's own build wants files Debian's source leaves out; the game needs only its deflate
# and inflate, which are these C files alone (the gz* file functions are left out).
if [ ! -e "$zlib_prefix/lib/libz.a" ]; then
  unpack_source zlib zlib1g-dev
  (cd "$work/zlib/src" && for c in adler32 compress crc32 deflate infback inffast \
      inflate inftrees trees uncompr zutil; do emcc -O2 -c "$c.c" -o "$c.o" || exit 1; done \
   && mkdir -p "$zlib_prefix/lib" "$zlib_prefix/include" && emar rcs "$zlib_prefix/lib/libz.a" ./*.o \
   && cp zlib.h zconf.h "$zlib_prefix/include/")
fi

if [ ! -d web/test/node_modules/playwright-core ]; then
  (cd web/test && npm ci --no-audit --no-fund --silent)
fi

echo "$cache"
