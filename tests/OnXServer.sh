#!/usr/bin/env bash
# Runs a test that needs a real X display (label xserver), or skips it when there is none:
# scripts/test.sh runs these under a virtual X server (xvfb-run).
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: this test runs under a virtual X server (scripts/test.sh, xvfb-run)"
    exit 77
fi
export QT_QPA_PLATFORM=xcb
exec "$@"
