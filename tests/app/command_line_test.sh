#!/usr/bin/env bash
# The window program's command line: the help, answered without a display, the usage errors,
# which open no window, and a start without a display. Usage: command_line_test.sh TALLYVANE
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../cli/expect.sh"

# matches FILE PATTERN: an empty pattern wants an empty file.
matches() { if [ -z "$2" ]; then [ ! -s "$1" ]; else grep -qE -- "$2" "$1"; fi; }
# A window that opens by mistake is ended by timeout (status 124) instead of hanging the test.
expect() {
    local name=$1 status=$2 out=$3 err=$4
    shift 5
    expect_by matches "$name" "$status" "$out" "$err" -- timeout 20 "$@"
}
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
offscreen=(env QT_QPA_PLATFORM=offscreen)

expect "help without a display" 0 '^Usage: tallyvane .*\[ACCESS_LOG\]$' '' -- \
    "${no_display[@]}" "$program" --help
expect "help to a full disk" 1 '' '^tallyvane: cannot write to standard output: No space left' -- \
    bash -c '"$0" --help >/dev/full' "$program"

usage_error() { echo "^tallyvane: $1\$"; }
not_an_option() { usage_error "'$1' is not an option; to name a file that starts with '-', put '--' before it"; }
expect "unknown option" 2 '' "$(not_an_option --bogus)" -- "${offscreen[@]}" "$program" --bogus
expect "unknown short option" 2 '' "$(not_an_option -x)" -- "${offscreen[@]}" "$program" a.log -x
expect "two files" 2 '' "$(usage_error 'only one access log can be given')" -- \
    "${offscreen[@]}" "$program" a.log b.log
expect "-- ends the options" 2 '' "$(usage_error 'only one access log can be given')" -- \
    "${offscreen[@]}" "$program" -- -x --help
# Without a display, one sentence and status 1, before Qt prints its plugin text and aborts.
expect "no display" 1 '' '^tallyvane: no display was found \(neither DISPLAY nor WAYLAND_DISPLAY is set\), so the window cannot open; tallyvane-cli converts and analyzes without one\.$' -- \
    "${no_display[@]}" "$program" some.log
check "no display: nothing but the sentence" [ "$(wc -l <"$work/err")" = 1 ]
expect "Qt takes its own options first" 2 '' "$(not_an_option --bogus)" -- \
    "${no_display[@]}" "$program" -platform offscreen --bogus

summary
