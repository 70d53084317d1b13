#!/usr/bin/env bash
# Prints what a person trying the demo types: the demo fund account and its password, the
# verification code, and the passwords of the banks linked to the account, as the demo
# fixtures' accounts.txt gives them (the first account there is the demo's); then every other
# account of the fixtures with its password and what it is for (the comment above it there), and
# the reason the server gives for one whose login it refuses.
#   demo-logins.sh [FIXTURES]   (default: the demo fixtures of the source tree)
set -euo pipefail
fixtures="${1:-$(dirname "$0")/../tests/peers/TradingServer/fixtures/demo}"
awk -F'|' '
  function currency(code) { return code == "0" ? "renminbi" : code == "1" ? "Hong Kong dollars" : code == "2" ? "US dollars" : "currency " code }
  /^#/ { comment = substr($0, 3); next }
  $1 == "account" && account == "" { account = $2; password = $3; mine = 1; comment = ""; next }
  $1 == "account" {
    mine = 0; others[++count] = $2; passwords[$2] = $3; purposes[$2] = comment; comment = ""; current = $2; next
  }
  $1 == "refuse" && current != "" { reasons[current] = $2; next }
  $1 == "bank" && mine { banks = banks (banks == "" ? "" : ", ") $4 " (bank " $2 ", " currency($3) ")" }
  END {
    if (account == "") { print "demo-logins: no account in accounts.txt" > "/dev/stderr"; exit 1 }
    printf "demo fund account %s, password %s, verification code 1234", account, password
    if (banks != "") printf "; bank passwords %s", banks
    printf "\n"
    if (count > 0) print "other demo accounts (verification code 1234):"
    for (i = 1; i <= count; ++i) {
      other = others[i]
      printf "  %s, password %s: %s", other, passwords[other], purposes[other] == "" ? "no purpose stated" : purposes[other]
      if (other in reasons) printf " (refused: %s)", reasons[other]
      printf "\n"
    }
  }' "$fixtures/accounts.txt"
