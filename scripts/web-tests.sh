#!/usr/bin/env bash
# Builds the web preset and runs every browser test: the smoke test CI runs, then the full
# suite (web/test/suite.mjs: both phone orientations with screenshots and frame rates, a turn
# of the phone, a hidden page, the privacy tab, no WebGL 2, refused and full storage). Then
# builds the web-tests preset and runs the unit tests and corpus replays under node (those
# labelled native-only need a window or other processes and are not built there).
#
#   scripts/web-tests.sh
#
# Needs scripts/setup-web.sh once before. Screenshots go to OUT (default build/web-test/).
# Exits 1 when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null
cmake --build --preset web
(cd web/test && node smoke.mjs && node suite.mjs)
cmake --preset web-tests >/dev/null
cmake --build --preset web-tests
ctest --preset web-tests
