# Sourced by the shell tests: a scratch folder removed at exit, its own settings folder, today's
# date as archive names hold it, and check, which counts what differs; finish reports and sets
# the exit status.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
# A test begun in the last minute of a day waits for the next, so that the day cannot change under it.
while [ "$(date +%H%M)" = 2359 ]; do sleep 1; done
today=$(date +%Y%m%d)
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
finish() {  # finish NAME
  if [ "$failures" -eq 0 ]; then echo "$1: all checks passed"; else echo "$1: $failures failed"; exit 1; fi
}
