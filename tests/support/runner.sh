# Sourced by the shell tests that run the command under test natively or, given a runner (Wine),
# as a Windows program: run runs it, arg gives a path as it takes one, unarg gives back a path it
# printed.
run() { ${runner:+"$runner"} "$fernstow" "$@"; }
arg() { if [ -n "$runner" ]; then winepath -w "$1" 2>/dev/null; else printf '%s' "$1"; fi; }
unarg() { if [ -n "$runner" ]; then winepath -u "$(printf '%s' "$1" | tr -d '\r')" 2>/dev/null; else printf '%s' "$1"; fi; }
