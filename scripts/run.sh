#!/usr/bin/env bash
# Sets up, builds, starts the local trading-server peer with the demo account, and starts
# the program against it (Settings/Connect.ini of the demo deployment points at the peer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no graphical session (DISPLAY/WAYLAND_DISPLAY unset); start this from a desktop session." >&2
  exit 1
fi
# --hello 1: the server asks for a verification code, whose picture comes over the channel.
# The peer's book of the day starts anew at each run; --fund-serial, --order-serial and
# --plan-serial: the fund orders', the stock orders' and the fund plans' numbers go on past those
# of earlier runs, never handed out twice.
build/bin/trading-server-peer --port 18600 --settings build/bin/Settings \
  --fixtures tests/peers/TradingServer/fixtures/demo --hello 1 --fund-serial build/demo-fund-serial.txt \
  --order-serial build/demo-order-serial.txt --plan-serial build/demo-plan-serial.txt &
peer=$!
# The demo's document service: every document and page the demo settings name (the e-contract
# documents, the fund summaries and risk disclosures, the disclosure pages of the web site).
build/bin/fund-document-peer --port 9080 &
documents=$!
trap 'kill "$peer" "$documents" 2>/dev/null || true' EXIT
echo "run: trading-server peer on 127.0.0.1:18600; $(bash scripts/demo-logins.sh tests/peers/TradingServer/fixtures/demo)"
build/bin/Ostrel "$@"
