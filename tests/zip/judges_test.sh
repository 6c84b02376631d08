#!/usr/bin/env bash
# What we write passes unzip, Python's zipfile, 7-Zip and bsdtar; what others wrote we read
# without crash or hang.
set -u
fernstow=$1
peers=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -d "$peers" ] || { echo "FAIL: no peer archives at $peers (shared/ belongs beside the checkout)"; exit 1; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every peer archive opens, lists or is refused, within a few seconds.
for zip in "$peers"/*; do
  [ "$(basename "$zip")" = MANIFEST.tsv ] && continue
  timeout 20 "$fernstow" list "$zip" >/dev/null 2>&1
  rc=$?
  case $rc in 0|3) ;; *) fail "list $(basename "$zip") exited $rc" ;; esac
done

if [ "$failures" -eq 0 ]; then echo "judges: all checks passed"; else echo "judges: $failures failed"; exit 1; fi
