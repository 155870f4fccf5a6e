#!/usr/bin/env bash
# Checks an installed Ringside: every file in its XDG place, the desktop entry and metainfo
# valid, the icon bitmaps at their sizes, and the installed program, started from elsewhere
# with no help, fighting the same fight as the build tree's.
#
#   check-install.sh PREFIX BUILT_PROGRAM        check what is installed under PREFIX
#   check-install.sh --install BUILD BUILT_PROGRAM
#                                                 install BUILD into a fresh folder, check it
#                                                 there, then remove it
set -euo pipefail

if [ "${1:-}" = "--install" ]; then
  build=$2 program=$(realpath "$3")
  prefix=$(mktemp -d)
  trap 'rm -rf "$prefix"' EXIT
  cmake --install "$build" --prefix "$prefix" >/dev/null
  bash "$0" "$prefix" "$program"
  exit
fi

prefix=$(realpath "$1") program=$(realpath "$2")
fail() { echo "check-install: $*" >&2; exit 1; }

share=$prefix/share
for f in bin/ringside share/ringside/anim/humanoid.skeleton.json share/ringside/input/bindings.json \
         share/applications/ringside.desktop share/metainfo/ringside.metainfo.xml share/man/man6/ringside.6 \
         share/icons/hicolor/scalable/apps/ringside.svg; do
  [ -f "$prefix/$f" ] || fail "missing $prefix/$f"
done
[ ! -e "$share/ringside/anim/playground" ] || fail "the test clips were installed ($share/ringside/anim/playground)"

for size in 16 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/ringside.png
  [ -f "$png" ] || fail "missing $png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  got=$(python3 -c 'import sys,struct; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [ "$got" = "${size}x${size}" ] || fail "$png is $got, not ${size}x${size}"
done

desktop-file-validate "$share/applications/ringside.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$share/metainfo/ringside.metainfo.xml" >/dev/null ||
  fail "the metainfo does not validate (appstreamcli validate --no-net $share/metainfo/ringside.metainfo.xml)"

# The installed program must find its own data: no override, started from the root folder, its
# log kept out of the user's state folder.
state=$(mktemp -d)
run() { (cd / && env -u RINGSIDE_ASSETS XDG_STATE_HOME="$state" "$@"); }
want=$(run "$program" --headless --watch --seed 1 2>"$state/err") || fail "the built program failed: $(cat "$state/err")"
got=$(run "$prefix/bin/ringside" --headless --watch --seed 1 2>"$state/err") ||
  fail "the installed program failed: $(cat "$state/err")"
said=$(grep -v '^ringside: seed' "$state/err" || true)
rm -rf "$state"
[ -z "$said" ] || fail "the installed program complained: $said"
[ "$got" = "$want" ] || fail "the installed program fought another fight:
  installed: $got
  built:     $want"
[ "$("$prefix/bin/ringside" --version)" = "$("$program" --version)" ] || fail "the installed program is another build"
echo "check-install: $prefix is complete; its program fights as the build does"
