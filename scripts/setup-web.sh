#!/usr/bin/env bash
# Installs what the web build needs and builds SDL2 for the web once into a cache.
#   - Debian's emscripten and chromium (and the native build's packages, through setup.sh);
#   - SDL2's and zlib's Debian source packages, compiled with emcc (only what the page uses) into
#     ${RINGSIDE_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/ringside-web}/sdl2-<version>/ and zlib/;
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
jobs=${JOBS:-$(nproc)}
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

# Compiles the C files listed on stdin, relative to folder $1, with emcc and the options $3...,
# JOBS at a time, into objects in folder $2 (named after their paths).
emcc_each() {
  local dir=$1 out=$2
  shift 2
  mkdir -p "$out"
  (cd "$dir" && xargs -P "$jobs" -I{} sh -c \
     'f=$1 o=$2; shift 2; exec emcc "$@" -c "$f" -o "$o/$(printf %s "$f" | tr / _).o"' _ {} "$out" "$@") \
    || { echo "setup-web: compiling in $dir failed" >&2; exit 1; }
}

# SDL2 as the page uses it: SDL's own configuration for emscripten (its configure step would
# build and link some 300 probe programs through emcc, most of the time this takes on a small
# machine), without what the page never calls: rendering, haptics, sensors, power, locale,
# URLs, the file system's paths, hidapi, loadable objects, the disk and dummy audio and video
# drivers, threads. It keeps video with its WebGL context, events with touch, audio, joystick
# and game controller, timers and the rest SDL's core needs.
write_sdl_config() {
  cat <<'EOF'
/* SDL's own configuration for emscripten, cut to what the page uses (scripts/setup-web.sh). */
#ifndef SDL_config_h_
#define SDL_config_h_
#include "SDL_config_emscripten.h"
#define HAVE_LIBC 1
#define HAVE_FLOAT_H 1
#define HAVE_STDDEF_H 1
#define HAVE_INDEX 1
#define HAVE_RINDEX 1
#define HAVE_STRCASESTR 1
#define HAVE__EXIT 1
#define HAVE_POLL 1
#define HAVE_O_CLOEXEC 1
#define SDL_ATOMIC_DISABLED 1
#define SDL_RENDER_DISABLED 1
#undef SDL_VIDEO_RENDER_OGL_ES2
#define SDL_POWER_DISABLED 1
#undef SDL_POWER_EMSCRIPTEN
#define SDL_SENSOR_DISABLED 1
#undef SDL_SENSOR_DUMMY
#define SDL_LOCALE_DISABLED 1
#define SDL_MISC_DISABLED 1
#define SDL_FILESYSTEM_DISABLED 1
#undef SDL_FILESYSTEM_EMSCRIPTEN
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#define SDL_LOADSO_DUMMY 1
#undef SDL_AUDIO_DRIVER_DISK
#undef SDL_AUDIO_DRIVER_DUMMY
#endif
EOF
}

build_sdl() {
  local src=$work/libsdl2/src stage=$work/libsdl2/prefix
  mkdir -p "$stage/include/SDL2" "$stage/lib"
  cp "$src"/include/SDL*.h "$src"/include/begin_code.h "$src"/include/close_code.h "$stage/include/SDL2/"
  rm -f "$stage"/include/SDL2/SDL_config_*.h "$stage"/include/SDL2/SDL_test*.h
  cp "$src/include/SDL_config_emscripten.h" "$stage/include/SDL2/"
  write_sdl_config >"$stage/include/SDL2/SDL_config.h"
  (cd "$src/src" && printf '%s\n' *.c atomic/*.c audio/*.c audio/emscripten/*.c cpuinfo/*.c events/*.c \
     file/*.c joystick/*.c joystick/emscripten/*.c loadso/dummy/*.c stdlib/*.c thread/*.c \
     thread/generic/*.c timer/*.c timer/unix/*.c video/*.c video/yuv2rgb/*.c video/emscripten/*.c) |
    emcc_each "$src/src" "$work/libsdl2/obj" -O3 -DNDEBUG -fno-strict-aliasing -fvisibility=hidden \
      -DSDL_STATIC_LIB -I"$stage/include/SDL2" -idirafter video/khronos
  emar rcs "$stage/lib/libSDL2.a" "$work"/libsdl2/obj/*.o
  # Whole or not at all: the cache counts as filled once libSDL2.a is there.
  rm -rf "$sdl_prefix"
  mkdir -p "$(dirname "$sdl_prefix")"
  mv "$stage" "$sdl_prefix"
}

if [ ! -e "$sdl_prefix/lib/libSDL2.a" ]; then
  unpack_source libsdl2 libsdl2-dev
  build_sdl
fi
# zlib's own build wants files Debian's source leaves out; the game needs only its deflate
# and inflate, which are these C files alone (the gz* file functions are left out).
if [ ! -e "$zlib_prefix/lib/libz.a" ]; then
  unpack_source zlib zlib1g-dev
  printf '%s.c\n' adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil |
    emcc_each "$work/zlib/src" "$work/zlib/obj" -O2
  mkdir -p "$work/zlib/prefix/lib" "$work/zlib/prefix/include"
  emar rcs "$work/zlib/prefix/lib/libz.a" "$work"/zlib/obj/*.o
  cp "$work"/zlib/src/zlib.h "$work"/zlib/src/zconf.h "$work/zlib/prefix/include/"
  rm -rf "$zlib_prefix"
  mv "$work/zlib/prefix" "$zlib_prefix"
fi

if [ ! -d web/test/node_modules/playwright-core ]; then
  (cd web/test && npm ci --no-audit --no-fund --silent)
fi

echo "$cache"
