#!/usr/bin/env bash
# The Debian package: lintian finds no error, and the README explains each warning it gives; made
# twice from the same files it has the same bytes; apt installs it, `fernstow --version` and
# `man fernstow` work, and apt's removal and purge leave none of the files dpkg listed.
set -u
deb=$1 version=$2 binary=$3 source=$4
. "$(dirname "$0")/../support/checks.sh"
if [ "$(id -u)" != 0 ]; then echo "skipped: installing a package takes root"; exit 77; fi
if dpkg -s fernstow >/dev/null 2>&1; then
  echo "skipped: a fernstow package is installed on this machine, and the test would remove it"; exit 77
fi

lintian "$deb" >"$work/lintian" 2>/dev/null
check "lintian: no errors" "" "$(grep '^E:' "$work/lintian")"
for tag in $(sed -n 's/^W: [^ ]* \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
  grep -q "\`$tag\`" "$source/README.md"; check "lintian's warning $tag is explained in the README" 0 $?
done

for run in 1 2; do "$source/packaging/deb/make-deb" "$version" "$binary" "$source/README.md" "$work/made$run" >/dev/null; done
cmp -s "$work"/made1/*.deb "$work"/made2/*.deb; check "made twice, the same bytes" 0 $?

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt" 2>&1
check "apt installs the package: $(tail -n 3 "$work/apt")" 0 $?
dpkg -L fernstow >"$work/files"
for file in /usr/bin/fernstow /usr/share/man/man1/fernstow.1.gz /usr/share/doc/fernstow/copyright \
  /usr/share/doc/fernstow/changelog.gz; do
  grep -qx "$file" "$work/files"; check "dpkg lists $file" 0 $?
done
check "fernstow --version" "fernstow $version" "$(fernstow --version)"
MANPAGER=cat MANWIDTH=100 man fernstow >"$work/man" 2>"$work/man-errors"
check "man fernstow: status 0" 0 $?
grep -q '^ *fernstow here \[--quiet\] \[--notify\] FOLDER\.\.\.$' "$work/man"
check "man fernstow shows the commands" 0 $?
check "man fernstow: no complaints" "" "$(cat "$work/man-errors")"
check "the man page renders without warnings" "" \
  "$(man --warnings -E UTF-8 -l /usr/share/man/man1/fernstow.1.gz 2>&1 >/dev/null)"

# What is left of the listed files: directories of other packages stay.
left() { while read -r f; do [ -e "$f" ] && ! [ -d "$f" ] && echo "$f"; done <"$work/files"; [ -d /usr/share/doc/fernstow ] && echo /usr/share/doc/fernstow; }
apt-get remove -y -qq fernstow >"$work/apt" 2>&1
check "apt removes the package" 0 $?
check "after removal, none of its files" "" "$(left)"
# A package without configuration files is forgotten at its removal, so apt no longer finds it
# to purge; dpkg purges what may be left.
dpkg --purge fernstow >"$work/apt" 2>&1
check "dpkg purges the package" 0 $?
dpkg -s fernstow >/dev/null 2>&1; check "after purging, dpkg knows no fernstow" 1 $?
check "after purging, none of its files" "" "$(left)"

finish deb
