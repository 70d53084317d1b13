#!/usr/bin/env bash
# Runs a test that needs a real X display (label xserver) on a virtual X server: the one
# scripts/test.sh starts for these tests (CALVOX_VIRTUAL_X=1), else one of its own, so that a
# test never types into or grabs a desktop it was started from. Skips without Xvfb.
set -euo pipefail
export QT_QPA_PLATFORM=xcb
if [ -n "${DISPLAY:-}" ] && [ "${CALVOX_VIRTUAL_X:-}" = 1 ]; then
    exec "$@"
fi
if ! command -v xvfb-run >/dev/null; then
    echo "no virtual X server: this test runs under xvfb-run (scripts/setup.sh installs it)"
    exit 77
fi
CALVOX_VIRTUAL_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
