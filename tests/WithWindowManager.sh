#!/usr/bin/env bash
# Runs a command with a window manager on the X display (openbox, which scripts/setup.sh installs):
# the rows of the tests for a real display that need windows with a frame. The command starts once
# the manager has finished starting (openbox runs its --startup command then), so that it frames
# the command's first window.
set -euo pipefail
if ! command -v openbox >/dev/null; then
  echo "no window manager (openbox): scripts/setup.sh installs it"
  exit 77
fi
ready=$(mktemp -u)
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
manager=$!
# Ended and waited for, so that it leaves not even an entry in the process table behind.
trap 'kill "$manager" 2>/dev/null || true; wait "$manager" 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 1 300); do
  [ -e "$ready" ] && break
  sleep 0.1
done
if [ ! -e "$ready" ]; then
  echo "the window manager did not start"
  exit 1
fi
CALVOX_WITH_WINDOW_MANAGER=1 "$@"
