#!/usr/bin/env bash
# The peer programs read their command lines whole: a bad port or address ends the program with
# its usage and status 2 instead of a server on some other port, and --help prints the usage
# and ends with 0. A peer that served instead would run into the test's time-out.
#   tests/PeerCommandLines.sh TRADING_SERVER_PEER FUND_DOCUMENT_PEER
set -uo pipefail
trading=$1
documents=$2
failures=0

# expect STATUS TEXT PROGRAM ARG...: the status and a line of the output (both streams).
expect() {
  local status=$1 text=$2
  shift 2
  local out got
  out=$("$@" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || [[ $out != *"$text"* ]]; then
    echo "FAILED: $* gave status $got (expected $status) and said:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

for program in "$trading" "$documents"; do
  name=$(basename "$program")
  for port in abc '' 70000 65536 -1 18601x ' 18601' +18601 0x10; do
    expect 2 "usage: $name" "$program" --port "$port"
  done
  expect 2 "usage: $name" "$program" --port
  expect 0 "usage: $name" "$program" --help
done
expect 2 "not an IPv4 or IPv6 address: '127.0.0.256'" "$trading" --bind 127.0.0.256
expect 2 "not an IPv4 or IPv6 address: 'localhost'" "$trading" --bind localhost
expect 2 "usage: trading-server-peer" "$trading" --hello 256
expect 2 "usage: trading-server-peer" "$trading" --answer-delay 5ms
# The usage on --help goes to standard output.
[[ $("$trading" --help 2>/dev/null) == 'usage: trading-server-peer'* ]] || {
  echo "FAILED: trading-server-peer --help printed no usage on standard output" >&2
  failures=$((failures + 1))
}
exit $((failures > 0))
