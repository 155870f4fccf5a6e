#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get as a user would, checks the installed game
# (scripts/check-install.sh against /usr) and removes the package again. Needs root, or sudo
# without a password, for apt-get. Refuses to run over a ringside package already installed,
# since it removes the package when done.
#
#   bash scripts/package-check.sh [BUILD_FOLDER]     (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

if dpkg-query -W -f='${Status}' ringside 2>/dev/null | grep -q "install ok installed"; then
  echo "package-check: a ringside package is installed already; remove it first (apt-get remove ringside)" >&2
  exit 1
fi

# The game alone, without tests or benchmarks: the package holds nothing else.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRINGSIDE_TESTS=OFF -DRINGSIDE_BENCH=OFF >/dev/null
cmake --build "$build" -j8 >/dev/null
rm -f "$build"/ringside_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(realpath "$build"/ringside_*.deb)
echo "package-check: $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

trap 'as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq ringside >/dev/null' EXIT
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
command -v ringside >/dev/null || { echo "package-check: ringside is not on the PATH after installing" >&2; exit 1; }
bash scripts/check-install.sh /usr "$build/app/ringside"
