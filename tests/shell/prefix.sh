#!/bin/sh
# prefix.sh PREFIX [MODULE]: a Wine prefix of the shell tests' own, made once in the build folder
# so that registering never touches the user's own prefix; MODULE, when given, registered in it.
set -e
runner=$(dirname "$0")/../../cmake/wine-run
export WINEPREFIX="$1"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$runner" wineboot -i >/dev/null 2>&1
fi
if [ -n "${2:-}" ]; then
  "$runner" regsvr32 /s "$(winepath -w "$2" 2>/dev/null)"
fi
