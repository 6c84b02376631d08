#!/usr/bin/env bash
# No source reaches another folder by a relative include: only platform/posix and platform/win32
# include their folder's headers as "../X.h".
cd "$1" || exit 1
found=$(grep -rnE '#include "\.\./' --include=*.h --include=*.cpp lang platform text settings zip ignore core cli |
        grep -vE '^platform/(posix|win32)/[^/:]+:[0-9]+:#include "\.\./[A-Za-z]+\.h"$')
if [ -n "$found" ]; then
  echo "relative includes across folders:"
  echo "$found"
  exit 1
fi
echo "no relative includes across folders"
