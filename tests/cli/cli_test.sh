#!/usr/bin/env bash
# Exit codes and messages of tallyvane-cli. Usage: cli_test.sh CLI DATA_DIR
set -u
cli=$1
data=$2
work=$(mktemp -d)
trap 'umount "$work/full" 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"

log="$data/worked_example.log"
out="$work/visitors.xml"
# The worked example's fifth line is no access-log line.
skipped_one='^tallyvane-cli: skipped 1 of 6 lines that are not access-log lines \(first: line 5, no bracketed date\); --rejects FILE lists them$'

# Usage errors: exit 2.
expect "no arguments" 2 '' 'subcommand' -- "$cli"
expect "unknown subcommand" 2 '' '.' -- "$cli" frobnicate
expect "convert without output" 2 '' 'VISITOR_LOG' -- "$cli" convert "$log"
expect "bad format" 2 '' 'format' -- "$cli" analyze --format xml "$out"
expect "version" 0 '^Tallyvane 1\.2\.5$' '' -- "$cli" --version
expect "help names both commands" 0 'convert' '' -- "$cli" --help
expect "help names analyze" 0 'analyze' '' -- "$cli" --help

# Conversion.
expect "convert prints the totals" 0 '^Total Visitors: 3$' "$skipped_one" -- "$cli" convert --quiet "$log" "$out"
check "totals in order" diff <(printf 'Total Visitors: 3\nTotal Pages: 5\nTotal KB: 8\n') "$work/out"
check "written file is well-formed" bash -c "! command -v xmllint >/dev/null || xmllint --noout '$out'"
expect "missing access log" 1 '' "^tallyvane-cli: cannot open access log '$work/none.log': No such file or directory$" \
    -- "$cli" convert "$work/none.log" "$work/never.xml"
check "nothing written for a missing log" test ! -e "$work/never.xml"
expect "output folder missing" 1 '' "cannot write visitor log '$work/no/dir.xml': folder '$work/no': No such file or directory" \
    -- "$cli" convert "$log" "$work/no/dir.xml"
expect "access log is a folder" 1 '' "cannot read access log '$work': Is a directory" \
    -- "$cli" convert "$work" "$work/x.xml"

# Skipped lines: counted on standard error, every one of them listed by --rejects.
rejects="$work/rejects.tsv"
expect "--rejects names its list" 0 '^Total Visitors: 3$' \
    "^tallyvane-cli: skipped 1 of 6 lines .*; '$rejects' lists them\$" \
    -- "$cli" convert --quiet --rejects "$rejects" "$log" "$out"
check "--rejects lists the skipped line" diff <(printf '5\tno bracketed date\tthis line has no date and is skipped\n') "$rejects"
{
    for i in $(seq 1 300); do
        sed -n 1p "$log"
        printf 'bad\x01\tline%d\n' "$i"
        printf '\n'
        printf '   \n'
        printf 'host only-ident\n'
    done
} >"$work/mixed.log"
expect "thousands in the note, the first reason named" 0 '^Total Pages: 300$' \
    '^tallyvane-cli: skipped 1,200 of 1,500 lines that are not access-log lines \(first: line 2, no identity or user token\); ' \
    -- "$cli" convert --quiet --rejects "$rejects" "$work/mixed.log" "$work/mixed.xml"
check "every skipped line listed, past the samples kept in memory" test "$(wc -l <"$rejects")" = 1200
check "rejects are number, reason and escaped text" \
    diff <(head -5 "$rejects") <(printf '2\tno identity or user token\tbad\\x01\\x09line1\n3\tempty line\t\n4\tno host\t   \n5\tno identity or user token\thost only-ident\n7\tno identity or user token\tbad\\x01\\x09line2\n')
sed 5d "$log" >"$work/clean.log"
expect "nothing skipped: no note, an empty list" 0 '^Total Pages: 5$' EMPTY \
    -- "$cli" convert --quiet --rejects "$rejects" "$work/clean.log" "$work/clean.xml"
check "empty list written" test -f "$rejects" -a ! -s "$rejects"
expect "rejects folder missing" 1 '' "^tallyvane-cli: cannot write rejects file '$work/no/r.tsv': folder '$work/no': No such file or directory\$" \
    -- "$cli" convert --quiet --rejects "$work/no/r.tsv" "$log" "$work/never.xml"
check "nothing converted when the list cannot be written" test ! -e "$work/never.xml"
cp "$log" "$work/kept.log"
expect "rejects over the access log" 1 '' "cannot write rejects file '$work/kept.log': it is the access log being converted" \
    -- "$cli" convert --quiet --rejects "$work/kept.log" "$work/kept.log" "$work/never.xml"
check "access log kept under --rejects" cmp -s "$log" "$work/kept.log"
expect "--rejects without its file" 2 '' '.' -- "$cli" convert --rejects
for spelling in --rejects= "--rejects ''"; do
    if [ "$spelling" = --rejects= ]; then empty=(--rejects=); else empty=(--rejects ''); fi
    expect "$spelling names no file" 2 '' "^tallyvane-cli: --rejects: '' names no file\$" \
        -- "$cli" convert --quiet "${empty[@]}" "$log" "$work/never.xml"
done
check "nothing converted for an empty --rejects" test ! -e "$work/never.xml"
# The visitor log under another name, there already or not yet: refused before any work.
printf '<dataroot/>' >"$work/kept.xml"
ln -s kept.xml "$work/kept-link.xml"
ln -s fresh.xml "$work/fresh-link.xml"
ln -s . "$work/here"
# NAME|FILE|VISITOR_LOG
while IFS='|' read -r name file visitors; do
    expect "rejects over the visitor log: $name" 1 '' \
        "^tallyvane-cli: cannot write rejects file '$work/$file': it is the visitor log being written\$" \
        -- "$cli" convert --quiet --rejects "$work/$file" "$log" "$work/$visitors"
done <<<"same name|kept.xml|kept.xml
symbolic link|kept-link.xml|kept.xml
link to a file not there yet|fresh-link.xml|fresh.xml
through a linked folder|here/fresh.xml|fresh.xml"
check "visitor log kept under --rejects" test "$(cat "$work/kept.xml")" = '<dataroot/>'
check "no visitor log made under --rejects" test ! -e "$work/fresh.xml"
# What FILE holds already: only a list of skipped lines (or an empty file) is replaced without
# --force.
# NAME|CONTENT (printf)|STATUS
while IFS='|' read -r name content status; do
    printf "$content" >"$work/$name"
    before=$(cat "$work/$name")
    if [ "$status" = 1 ]; then
        expect "rejects over $name" 1 '' \
            "^tallyvane-cli: will not replace '$work/$name': it exists and is not a list of skipped lines \\(--force replaces it anyway\\)\$" \
            -- "$cli" convert --quiet --rejects "$work/$name" "$log" "$work/refused.xml"
        check "$name kept under --rejects" test "$(cat "$work/$name")" = "$before"
        check "nothing converted when $name is refused" test ! -e "$work/refused.xml"
    fi
    force=
    [ "$status" = 1 ] && force=--force
    expect "rejects over $name${force:+ with $force}" 0 '^Total Pages: 5$' '' \
        -- "$cli" convert --quiet $force --rejects "$work/$name" "$log" "$work/listed.xml"
    check "$name holds the list" diff <(printf '5\tno bracketed date\tthis line has no date and is skipped\n') "$work/$name"
done <<<'notes.txt|my notes\n|1
table.tsv|1\tAlice\tBob\n|1
number only.tsv|17\n|1
earlier list.tsv|2\tno host\t \\x01\n3\tempty line\t\n|0
empty list.tsv||0'
# Stopped by a signal while the list is gathered beside FILE: no temporary file is left, and the
# earlier list stays.
mkdir "$work/stopped"
printf '1\tempty line\t\n' >"$work/stopped/rejects.tsv"
"$cli" convert --quiet --rejects "$work/stopped/rejects.tsv" <(yes '') "$work/stopped/v.xml" >/dev/null 2>&1 &
stopped=$!
gathered=
for _ in $(seq 1 200); do gathered=$(compgen -G "$work/stopped/.rejects.tsv.tmp-*") && break; sleep 0.05; done
check "the list gathers beside FILE" test -n "$gathered"
kill -TERM "$stopped"
wait "$stopped"
check "SIGTERM ends the conversion" test $? = 143
check "no temporary list left after SIGTERM" test "$(ls -A "$work/stopped")" = rejects.tsv
check "earlier list kept after SIGTERM" test "$(cat "$work/stopped/rejects.tsv")" = $'1\tempty line\t'

# The idle rule: 10.0.0.1's four requests lie within 4 min 29 s, its longest pause 4 min 23 s.
idle_rule() { echo "^tallyvane-cli: a visit ends after $1 without a request from that host\$"; }
expect "--idle-minutes joins a host's visits" 0 '^Total Visitors: 2$' "$(idle_rule '30 minutes')" \
    -- "$cli" convert --quiet --idle-minutes 30 "$log" "$work/idle.xml"
check "one visit for the host interrupted by another" grep -q 'host="10.0.0.1" visits="1" pages="4"' "$work/idle.xml"
expect "--idle-minutes shorter than a pause" 0 '^Total Visitors: 3$' "$(idle_rule '4 minutes')" \
    -- "$cli" convert --quiet --idle-minutes 4 "$log" "$work/idle.xml"
expect "--idle-minutes=1 in the singular" 0 '^Total Visitors: 3$' "$(idle_rule '1 minute')" \
    -- "$cli" convert --quiet --idle-minutes=1 "$log" "$work/idle.xml"
for bad in 0 -5 +5 1.5 x '' 99999999999999999999; do
    expect "--idle-minutes '$bad' is a usage error" 2 '' "^tallyvane-cli: --idle-minutes takes a positive whole number of minutes, not '${bad//[+.]/\\&}'\$" \
        -- "$cli" convert --quiet --idle-minutes "$bad" "$log" "$work/never.xml"
done
expect "--idle-minutes= is an empty number" 2 '' "^tallyvane-cli: --idle-minutes takes a positive whole number of minutes, not ''\$" \
    -- "$cli" convert --quiet --idle-minutes= "$log" "$work/never.xml"
check "no visitor log for a bad --idle-minutes" test ! -e "$work/never.xml"
expect "--idle-minutes without its number" 2 '' '.' -- "$cli" convert "$log" "$work/never.xml" --idle-minutes

# Local time: standard time all year, or with daylight saving (Berlin kept summer time to 29 Oct 2000).
if [ -e /usr/share/zoneinfo/Europe/Berlin ]; then
    expect "--local-time in standard time" 0 '^Total Visitors: 3$' '' \
        -- env TZ=Europe/Berlin "$cli" convert --quiet --local-time "$log" "$work/local.xml"
    check "standard time all year" grep -q 'visit date="10/Oct/2000:21:55:36 +0100"' "$work/local.xml"
    expect "--local-time=dst" 0 '^Total Visitors: 3$' '' \
        -- env TZ=Europe/Berlin "$cli" convert --quiet --local-time=dst "$log" "$work/local.xml"
    check "daylight saving in force at the date" grep -q 'visit date="10/Oct/2000:22:55:36 +0200"' "$work/local.xml"
fi
expect "--local-time with another value" 2 '' "^tallyvane-cli: --local-time takes no value or 'dst', not 'summer'\$" \
    -- "$cli" convert --quiet --local-time=summer "$log" "$work/never.xml"

cp "$log" "$work/same.log"
ln -s same.log "$work/alias.log"
expect "output is the access log" 1 '' "cannot write visitor log '$work/alias.log': it is the access log being converted" \
    -- "$cli" convert "$work/same.log" "$work/alias.log"
check "access log kept" cmp -s "$log" "$work/same.log"

# Several logs, read as one: the worked example cut in two gives the same visitor log, and its
# skipped line is known as line 2 of the second log.
mkdir "$work/set"
head -n 3 "$log" >"$work/set/access.log"
tail -n 3 "$log" | gzip >"$work/set/access.log.1.gz"
skipped_in_second="^tallyvane-cli: skipped 1 of 6 lines that are not access-log lines \\(first: line 2 of '$work/set/access.log.1.gz', no bracketed date\\); --rejects FILE lists them\$"
expect "two logs as one" 0 '^Total Visitors: 3$' "$skipped_in_second" \
    -- "$cli" convert --quiet "$work/set/access.log" "$work/set/access.log.1.gz" "$work/set.xml"
check "two logs give the one log's visitors" \
    diff <(sed 's/created="[^"]*"//' "$out") <(sed 's/created="[^"]*"//' "$work/set.xml")
# Oldest first, the skipped line comes second and 10.0.0.1 makes one visit, from 14:00.
expect "--rotated reads the older log first" 0 '^Total Visitors: 2$' \
    "^tallyvane-cli: skipped 1 of 6 lines .*\\(first: line 2 of '$work/set/access.log.1.gz', no bracketed date\\); '$rejects' lists them\$" \
    -- "$cli" convert --quiet --rotated --rejects "$rejects" "$work/set/access.log" "$work/set/access.log.1.gz" "$work/set.xml"
check "--rotated: the rejects name the log and the line within it" \
    diff <(printf '%s\t2\tno bracketed date\tthis line has no date and is skipped\n' "$work/set/access.log.1.gz") "$rejects"
check "--rotated: the first visit of 10.0.0.1 is in the older log" \
    grep -q 'host="10.0.0.1" visits="1" pages="4" bytes="7000"><visits><visit date="10/Oct/2000:14:00:00 -0700"' "$work/set.xml"
cp "$log" "$work/set/error.log"
expect "--rotated names the logs outside the set" 1 '' \
    "^tallyvane-cli: '$work/set/error.log' does not fit one rotated set of 'access.log', whose logs are access.log, " \
    -- "$cli" convert --quiet --rotated "$work/set/access.log" "$work/set/error.log" "$work/never.xml"
check "nothing written for a stray" test ! -e "$work/never.xml"
expect "output is the second log" 1 '' \
    "^tallyvane-cli: cannot write visitor log '$work/set/error.log': it is the access log being converted\$" \
    -- "$cli" convert --quiet "$work/set/access.log" "$work/set/error.log" "$work/set/error.log"
check "second log kept" cmp -s "$log" "$work/set/error.log"
expect "rejects over the second log" 1 '' \
    "^tallyvane-cli: cannot write rejects file '$work/set/error.log': it is the access log being converted\$" \
    -- "$cli" convert --quiet --rejects "$work/set/error.log" "$work/set/access.log" "$work/set/error.log" "$work/never.xml"
check "second log kept under --rejects" cmp -s "$log" "$work/set/error.log"
expect "missing second log" 1 '' "^tallyvane-cli: cannot open access log '$work/set/none.log': No such file or directory\$" \
    -- "$cli" convert --quiet "$work/set/access.log" "$work/set/none.log" "$work/never.xml"
check "nothing written for a missing second log" test ! -e "$work/never.xml"
# One file named twice, under whatever names, would be counted twice.
ln "$work/set/access.log.1.gz" "$work/set/access.log.2.gz"
same_file_cases="$work/set/access.log $work/set/access.log|$work/set/access.log|$work/set/access.log
$work/set/access.log $work/set/../set/access.log.1.gz $work/set/./access.log|$work/set/./access.log|$work/set/access.log
--rotated $work/set/access.log.1.gz $work/set/access.log.2.gz|$work/set/access.log.1.gz|$work/set/access.log.2.gz"
while IFS='|' read -r args again first; do
    # shellcheck disable=SC2086 # the arguments are split on purpose
    expect "same file twice: $args" 1 '' "^tallyvane-cli: access log '$again' is the same file as access log '$first'\$" \
        -- "$cli" convert --quiet $args "$work/never.xml"
done <<<"$same_file_cases"
check "nothing written for a log named twice" test ! -e "$work/never.xml"
rm "$work/set/access.log.2.gz"
# Logs given out of order: each one that starts before the log read just before it ends is
# told, once the visitor log is written, with a hint at --rotated when it would order them.
mkdir "$work/order"
at() { printf '10.0.0.1 - - [10/Oct/2000:%s -0700] "GET / HTTP/1.0" 200 1 "-" "-"\n' "$@"; }
at 12:00:00 12:30:00 >"$work/order/access.log"
at 11:00:00 11:30:00 >"$work/order/access.log.1"
at 10:00:00 10:30:00 | gzip >"$work/order/access.log.2.gz"
newest_first=("$work/order/access.log" "$work/order/access.log.1" "$work/order/access.log.2.gz")
expect "a rotated set newest first" 0 '^Total Pages: 6$' '' \
    -- "$cli" convert --quiet "${newest_first[@]}" "$work/order.xml"
hint='; if they are one rotated set, --rotated reads them oldest first'
check "each overlap told on a line of its own" diff "$work/err" <(
    printf "tallyvane-cli: warning: '%s' is read after '%s' but starts before it ends (%s is earlier than %s)%s\n" \
        "$work/order/access.log.1" "$work/order/access.log" "10/Oct/2000:11:00:00 -0700" "10/Oct/2000:12:30:00 -0700" "$hint" \
        "$work/order/access.log.2.gz" "$work/order/access.log.1" "10/Oct/2000:10:00:00 -0700" "10/Oct/2000:11:30:00 -0700" "$hint")
check "the logs still read in the order given" grep -q '<visit date="10/Oct/2000:12:00:00 -0700"' "$work/order.xml"
expect "a rotated set oldest first: no warning" 0 '^Total Pages: 6$' EMPTY \
    -- "$cli" convert --quiet "$work/order/access.log.2.gz" "$work/order/access.log.1" "$work/order/access.log" "$work/order.xml"
expect "--rotated puts it in order: no warning" 0 '^Total Pages: 6$' EMPTY \
    -- "$cli" convert --quiet --rotated "${newest_first[@]}" "$work/order.xml"
at 09:00:00 >"$work/order/other.log"
expect "names that --rotated would not order: no hint" 0 '^Total Pages: 3$' \
    "^tallyvane-cli: warning: '$work/order/other.log' is read after '$work/order/access.log' but starts before it ends \\(10/Oct/2000:09:00:00 -0700 is earlier than 10/Oct/2000:12:30:00 -0700\\)\$" \
    -- "$cli" convert --quiet "$work/order/access.log" "$work/order/other.log" "$work/order.xml"

# Skipped lines of several logs: each is known by its log and its number within it, and the
# rejects list gives the log's name first, escaped as the text is.
mkdir "$work/two"
tabbed="$work/two/b"$'\t'"c.log"
{ sed -n 1p "$log"; echo 'junk a'; } >"$work/two/a.log"
{ echo; sed -n 1p "$log"; echo 'no date here'; } >"$tabbed"
expect "skipped lines of two logs: the note names the first one's log" 0 '^Total Pages: 2$' \
    "^tallyvane-cli: skipped 3 of 5 lines that are not access-log lines \\(first: line 2 of '$work/two/a.log', no identity or user token\\); '$rejects' lists them\$" \
    -- "$cli" convert --quiet --rejects "$rejects" "$work/two/a.log" "$tabbed" "$work/two.xml"
check "rejects of two logs: log, line within it, reason, text" diff "$rejects" <(
    printf '%s\t2\tno identity or user token\tjunk a\n' "$work/two/a.log"
    printf '%s\t1\tempty line\t\n%s\t3\tno bracketed date\tno date here\n' "$work/two/b\\x09c.log" "$work/two/b\\x09c.log")
expect "a list of two logs' skipped lines is replaced without --force" 0 '^Total Pages: 5$' '' \
    -- "$cli" convert --quiet --rejects "$rejects" "$log" "$work/two.xml"

# A named pipe is read once its writer has come, however late, also among several logs.
mkfifo "$work/set/late.log"
late_writer() { # FILTER: what comes through the pipe, after a pause, given up after a while
    timeout 10 bash -c 'sleep 0.3; tail -n 3 "$1" | $2 >"$3"' _ "$log" "$1" "$work/set/late.log" >/dev/null 2>&1 &
}
late_writer cat
expect "a named pipe's late writer" 0 '^Total Pages: 2$' '' \
    -- timeout 10 "$cli" convert --quiet "$work/set/late.log" "$work/late.xml"
late_writer gzip
expect "a named pipe's late writer, among several logs" 0 '^Total Visitors: 3$' \
    "^tallyvane-cli: skipped 1 of 6 lines .*\\(first: line 2 of '$work/set/late.log', no bracketed date\\); " \
    -- timeout 10 "$cli" convert --quiet "$work/set/access.log" "$work/set/late.log" "$work/late.xml"
check "a late writer's log gives the one log's visitors" \
    diff <(sed 's/created="[^"]*"//' "$out") <(sed 's/created="[^"]*"//' "$work/late.xml")
wait

# Hostile access logs: nothing usable, but a valid, empty visitor log, a warning and exit 0.
nothing_parsed() { echo "^tallyvane-cli: warning: no line of '$1' is an access-log line\$"; }
head -c 1048576 /dev/zero >"$work/nul.log"
expect "log of NUL bytes" 0 '^Total Pages: 0$' "$(nothing_parsed "$work/nul.log")" \
    -- "$cli" convert --quiet "$work/nul.log" "$work/nul.xml"
check "bare visitor log for NUL bytes" grep -q '<dataroot .*totalpages="0"' "$work/nul.xml"
head -c 104857600 /dev/zero | tr '\0' 'a' >"$work/long.log"
expect "100 MB line without terminator" 0 '^Total Pages: 0$' "$(nothing_parsed "$work/long.log")" \
    -- "$cli" convert --quiet "$work/long.log" "$work/long.xml"
rm -f "$work/long.log"
# Rotated logs, however they were compressed, told by their content (the names say nothing).
# pzstd opens its output with a skippable frame.
for tool in gzip xz bzip2 zstd pzstd; do
    "$tool" -q -c "$log" >"$work/rotated-$tool.1"
    expect "log compressed with $tool" 0 '^Total Pages: 5$' "$skipped_one" \
        -- "$cli" convert --quiet "$work/rotated-$tool.1" "$work/rotated-$tool.xml"
    check "$tool log gives the plain log's visitors" \
        diff <(sed 's/created="[^"]*"//' "$out") <(sed 's/created="[^"]*"//' "$work/rotated-$tool.xml")
done
gzip -c "$log" | head -c 60 >"$work/cut.log.gz"
expect "gzip cut short" 1 '' "cannot read access log '$work/cut.log.gz': the compressed data is cut short" \
    -- "$cli" convert "$work/cut.log.gz" "$work/cut.xml"
check "nothing written for a cut gzip" test ! -e "$work/cut.xml"
# What follows the last stream is never dropped: the same form is read on, anything else is told.
gzip -c "$log" >"$work/first.gz"
first_size=$(stat -c %s "$work/first.gz")
cat "$work/first.gz" "$work/rotated-zstd.1" >"$work/gz-then-zst.gz"
cat "$work/first.gz" "$log" >"$work/gz-then-text.gz"
for mixed in gz-then-zst gz-then-text; do
    expect "$mixed" 1 '' "^tallyvane-cli: cannot read access log '$work/$mixed.gz': data of another form follows the gzip data at byte offset $first_size\$" \
        -- "$cli" convert --quiet "$work/$mixed.gz" "$work/never.xml"
done
check "nothing written for data after the last stream" test ! -e "$work/never.xml"

# A file root may write in a folder that takes no new file: the step that failed is named, with
# the system's reason for it. (Anyone else may not write the file, and is told so before.)
if [ "$(id -u)" = 0 ]; then
    expect "a folder that takes no temporary file" 1 '' \
        "^tallyvane-cli: cannot write visitor log '/proc/version': cannot create a temporary file in folder '/proc': No such file or directory\$" \
        -- "$cli" convert --quiet --force "$log" /proc/version
fi

# A full disk: a tiny tmpfs where this runs as root and may mount; the earlier file survives.
if [ "$(id -u)" = 0 ] && mkdir -p "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
    printf '<dataroot/>' >"$work/full/visitors.xml"
    for i in $(seq 1 2000); do sed "s/^10\.0\.0\./10.$i./" "$log"; done >"$work/big.log"
    expect "disk full" 1 '' "cannot write visitor log '$work/full/visitors.xml': No space left on device" \
        -- "$cli" convert --quiet "$work/big.log" "$work/full/visitors.xml"
    check "earlier file kept on a full disk" test "$(cat "$work/full/visitors.xml")" = '<dataroot/>'
    check "no temporary left on a full disk" test "$(ls -A "$work/full")" = visitors.xml
    # The list takes room on its own disk, and its first failed write ends the conversion: the
    # log is not read to its end, and the earlier list and the visitor log stay as they were.
    printf '1\tempty line\t\n' >"$work/full/rejects.tsv"
    printf '<dataroot/>' >"$work/full-visitors.xml"
    expect "rejects on a full disk" 1 '' "^tallyvane-cli: cannot write rejects file '$work/full/rejects.tsv': No space left on device\$" \
        -- "$cli" convert --quiet --rejects "$work/full/rejects.tsv" \
        <(yes '' | head -n 10000000 && touch "$work/all-read") "$work/full-visitors.xml"
    check "conversion stops at the first failed write of the list" test ! -e "$work/all-read"
    check "earlier list kept on a full disk" test "$(cat "$work/full/rejects.tsv")" = $'1\tempty line\t'
    check "visitor log kept when the list fails" test "$(cat "$work/full-visitors.xml")" = '<dataroot/>'
    check "no temporary list left on a full disk" test "$(ls -A "$work/full" | tr '\n' ' ')" = 'rejects.tsv visitors.xml '
    umount "$work/full"
fi

# What is there already: only a visitor log (or an empty file) is replaced without --force.
printf 'my notes\n' >"$work/notes.txt"
cp "$log" "$work/swapped.log"
: >"$work/empty.xml"
# NAME|STATUS|MESSAGE
replace_cases="notes.txt|1|will not replace '$work/notes.txt': it exists and is not a visitor log \(--force replaces it anyway\)
swapped.log|1|will not replace '$work/swapped.log': it exists and is not a visitor log
empty.xml|0|
visitors.xml|0|"
while IFS='|' read -r name status message; do
    before=$(cat "$work/$name")
    expect "replace $name" "$status" '' "$message" -- "$cli" convert --quiet "$log" "$work/$name"
    if [ "$status" = 1 ]; then
        check "$name kept" test "$(cat "$work/$name")" = "$before"
        expect "replace $name with --force" 0 '^Total Pages: 5$' "$skipped_one" \
            -- "$cli" convert --quiet --force "$log" "$work/$name"
    fi
    check "$name holds the visitor log" grep -q '^<?xml version="1.0"?><dataroot ' "$work/$name"
done <<<"$replace_cases"
expect "arguments swapped" 1 '' "will not replace '$work/same.log'" -- "$cli" convert --quiet "$out" "$work/same.log"
check "access log kept when swapped" cmp -s "$log" "$work/same.log"

# Durable: the file reaches the disk before its name moves, and the folder after the rename.
if strace -o /dev/null true 2>/dev/null; then
    # LeakSanitizer cannot run under a tracer; the leak checks run everywhere else.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -e trace=fsync,rename -o "$work/trace" "$cli" convert --quiet "$log" "$work/durable.xml" >/dev/null
    check "fsync, rename, fsync of the folder" test "$(sed -E 's/^[0-9]+ +//; s/\(.*//' "$work/trace" | grep -v '^+++' | tr '\n' ' ')" = "fsync rename fsync "
fi

# Where the shell points: pipes and appending redirections are written in place.
"$cli" convert --quiet "$log" /dev/stdout 2>"$work/err" | tee "$work/piped.xml" | xmllint --noout - 2>/dev/null
check "visitor log through a pipe is well-formed" test "${PIPESTATUS[0]}${PIPESTATUS[2]}" = 00
check "totals go to stderr when the visitor log is stdout" grep -q '^Total Pages: 5$' "$work/err"
check "only the visitor log in the pipe" test "$(grep -c Total "$work/piped.xml")" = 0
"$cli" convert --quiet "$log" >(cat >"$work/substituted.xml") >/dev/null
for _ in $(seq 1 50); do grep -q '</dataroot>' "$work/substituted.xml" 2>/dev/null && break; sleep 0.1; done
check "process substitution" grep -q '<dataroot ' "$work/substituted.xml"
printf 'kept\n' >"$work/appended.txt"
"$cli" convert --quiet "$log" /dev/stdout >>"$work/appended.txt" 2>/dev/null
check "appending keeps what was there" test "$(head -n 1 "$work/appended.txt")" = kept
check "appending adds the visitor log" grep -q '<dataroot ' "$work/appended.txt"

# Told before the log is read: a named pipe without a writer would never end.
mkfifo "$work/fifo.log"
expect "output folder checked first" 1 '' "cannot write visitor log '$work/no/x.xml': folder '$work/no'" \
    -- timeout 10 "$cli" convert "$work/fifo.log" "$work/no/x.xml"
# A shell redirection's rules: as root they are tried as the unprivileged user nobody.
if [ "$(id -u)" = 0 ]; then
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    chmod 755 "$work"
    chmod 666 "$work/fifo.log"
else
    as_user() { "$@"; }
fi
mkdir "$work/locked"
chmod 555 "$work/locked"
printf '<dataroot/>' >"$work/read-only.xml"
chmod 444 "$work/read-only.xml"
expect "read-only folder named" 1 '' "cannot write visitor log '$work/locked/x.xml': folder '$work/locked': Permission denied" \
    -- as_user timeout 10 "$cli" convert "$work/fifo.log" "$work/locked/x.xml"
expect "read-only file refused" 1 '' "cannot write visitor log '$work/read-only.xml': Permission denied\$" \
    -- as_user timeout 10 "$cli" convert "$work/fifo.log" "$work/read-only.xml"

# Analysis.
expect "table" 0 '^10\.0\.0\.1 +2 +4 +7000  10/Oct/2000:13:55:36 -0700$' '' -- "$cli" analyze "$out"
expect "table totals" 0 '^Total KB: 8$' '' -- "$cli" analyze "$out"
expect "csv" 0 '^IP address,Visits,Page Views,Bytes transfered,First Visit' '' -- "$cli" analyze --format csv "$out"
check "csv rows end with CRLF" grep -q $'^10.0.0.2,1,1,4096,10/Oct/2000:13:56:00 -0700\r$' "$work/out"
expect "json" 0 '"totalvisitors":"3","totalpages":"5","totalKB":"8"' '' -- "$cli" analyze --format json "$out"
check "json row" grep -qF '{"host":"10.0.0.2","visits":"1","pages":"1","bytes":"4096","firstVisit":"10/Oct/2000:13:56:00 -0700"}' "$work/out"
expect "missing visitor log" 1 '' "cannot load visitor log '$work/none.xml': No such file or directory" \
    -- "$cli" analyze "$work/none.xml"
printf 'not xml at all' >"$work/bad.xml"
expect "not XML" 1 '' "cannot load visitor log '$work/bad.xml': " -- "$cli" analyze "$work/bad.xml"
printf '<html/>' >"$work/other.xml"
expect "no dataroot" 1 '' "it is not a visitor log \(its root element is <html>\)" -- "$cli" analyze "$work/other.xml"

# Visits of one host.
expect "visits table" 0 '^10/Oct/2000:14:00:00 -0700  GET     /b\.html      HTTP/1\.0         404            Agent/1\.0$' '' \
    -- "$cli" visits "$out" 10.0.0.1
check "visits table has a heading and every visit" diff <(printf '%s\n' \
    'Date                        Method  Request      HTTP Version  Status  Referrer  Agent' \
    '10/Oct/2000:13:55:36 -0700  GET     /index.html  HTTP/1.0         200            Agent/1.0' \
    '10/Oct/2000:14:00:00 -0700  GET     /b.html      HTTP/1.0         404            Agent/1.0') "$work/out"
expect "visits csv" 0 '^Date,Method,Request,HTTP Version,Status,Referrer,Agent' '' \
    -- "$cli" visits --format csv "$out" 10.0.0.2
check "visits csv record" grep -qx $'10/Oct/2000:13:56:00 -0700,POST,/form,HTTP/1.1,302,http://example.com/,Other (X11)\r' "$work/out"
expect "visits json" 0 '^\{"host":"10\.0\.0\.2","visits":\[$' '' -- "$cli" visits --format json "$out" 10.0.0.2
check "visits json row" grep -qxF '{"date":"10/Oct/2000:13:56:00 -0700","cmd":"POST","request":"/form","httpver":"HTTP/1.1","httpcode":"302","referrer":"http://example.com/","agent":"Other (X11)"}' "$work/out"
expect "visits of a host not in the file" 1 EMPTY "^tallyvane-cli: host '10\.0\.0\.9' is not in visitor log '$out'\$" \
    -- "$cli" visits "$out" 10.0.0.9
expect "visits of a missing file" 1 EMPTY "^tallyvane-cli: cannot load visitor log '$work/none.xml': No such file or directory\$" \
    -- "$cli" visits "$work/none.xml" 10.0.0.1
expect "visits of a file with no dataroot" 1 EMPTY "it is not a visitor log \(its root element is <html>\)" -- "$cli" visits "$work/other.xml" a
expect "visits without a host" 2 '' 'HOST' -- "$cli" visits "$out"
expect "visits with a bad format" 2 '' 'format' -- "$cli" visits --format xml "$out" 10.0.0.1
expect "visits with --format=" 2 '' '^tallyvane-cli: --format:  not in' -- "$cli" visits --format= "$out" 10.0.0.1
expect "visits --raw with the table" 2 '' "^tallyvane-cli: --raw: works with --format csv only, not with 'table'\$" \
    -- "$cli" visits --raw "$out" 10.0.0.1
printf '<dataroot><visitor host="a"/></dataroot>' >"$work/no-visits.xml"
expect "visits of a host with none" 0 '^Date +Method' '' -- "$cli" visits "$work/no-visits.xml" a
expect "help names visits" 0 'visits' '' -- "$cli" --help

# csv quoting: a host with a comma and a quote.
printf '<dataroot><visitor host="a,&quot;b" visits="1"/></dataroot>' >"$work/q.xml"
expect "csv quoting" 0 '^"a,""b",1,,,' '' -- "$cli" analyze --format csv "$work/q.xml"

# Sorting, filtering and --top: four visitors, in file order b, A, c, a.
printf '%s' '<dataroot totalvisitors="10" totalpages="20" totalKB="30">' \
    '<visitor host="b.example" visits="9" pages="2" bytes="100"><visits><visit date="10/Oct/2000:22:00:00 +0200"/></visits></visitor>' \
    '<visitor host="A.example" visits="10" pages="2" bytes="9"><visits><visit date="10/Oct/2000:13:55:36 -0700"/></visits></visitor>' \
    '<visitor host="c.other" visits="" pages="1" bytes="9223372036854775807"/>' \
    '<visitor host="a.example" visits="1" pages="2" bytes="20"><visits><visit date="09/Oct/2000:23:00:00 +0000"/></visits></visitor>' \
    '</dataroot>' >"$work/four.xml"
# hosts FILE: the first column of a table's rows, one line.
hosts() { awk 'seen && NF { printf "%s ", $1 } /^IP address/ { seen = 1 }' "$1"; }
while IFS='|' read -r name args expected; do
    # shellcheck disable=SC2086 # the options are words
    expect "$name" 0 '^Total Visitors: 10$' '' -- "$cli" analyze $args "$work/four.xml"
    check "$name: rows" test "$(hosts "$work/out")" = "$expected"
done <<'ROWS'
file order without --sort||b.example A.example c.other a.example 
--sort visits: largest first, an empty cell last|--sort visits|A.example b.example a.example c.other 
--sort visits:asc|--sort visits:asc|c.other a.example b.example A.example 
--sort pages keeps file order among equals|--sort pages|b.example A.example a.example c.other 
--sort pages:asc keeps file order among equals|--sort pages:asc|c.other b.example A.example a.example 
--sort bytes: 64-bit numbers|--sort bytes|c.other b.example a.example A.example 
--sort host: as text, from the start|--sort host|A.example a.example b.example c.other 
--sort host:desc|--sort host:desc|c.other b.example a.example A.example 
--sort first: instants, no date first|--sort first|c.other a.example b.example A.example 
--sort first:desc|--sort first:desc|A.example b.example a.example c.other 
--filter ignores case|--filter EXAMPLE|b.example A.example a.example 
--filter keeps the sorted order|--sort host --filter a.ex|A.example a.example 
--filter matching nothing|--filter nowhere|
--filter= is an empty filter, every host|--filter=|b.example A.example c.other a.example 
--filter= keeps the file after -- a file|--filter= --|b.example A.example c.other a.example 
--top after sorting|--sort bytes --top 2|c.other b.example 
--top of the filtered rows|--filter example --top 1|b.example 
--top past the rows|--top 99|b.example A.example c.other a.example 
ROWS
expect "--sort with csv" 0 '' '' -- "$cli" analyze --format csv --sort visits --top 2 "$work/four.xml"
check "--sort with csv: rows" diff <(printf 'IP address,Visits,Page Views,Bytes transfered,First Visit\r\nA.example,10,2,9,10/Oct/2000:13:55:36 -0700\r\nb.example,9,2,100,10/Oct/2000:22:00:00 +0200\r\n') "$work/out"
expect "--filter with json keeps the file's totals" 0 \
    '^\{"totalvisitors":"10","totalpages":"20","totalKB":"30","visitors":\[$' '' \
    -- "$cli" analyze --format json --filter c.other "$work/four.xml"
check "--filter with json: rows" test "$(grep -c '"host"' "$work/out")" -eq 1
check "--filter with json: the host" grep -qF '{"host":"c.other",' "$work/out"
while IFS='|' read -r name args message; do
    # shellcheck disable=SC2086
    expect "$name" 2 EMPTY "$message" -- "$cli" analyze $args "$work/four.xml"
done <<'ROWS'
--sort without a column|--sort|--sort
--sort of an unknown column|--sort size|^tallyvane-cli: --sort: 'size' is not one of host, visits, pages, bytes, first, with or without :asc or :desc$
--sort with an unknown direction|--sort bytes:up|'bytes:up' is not one of
--sort with an empty direction|--sort bytes:|'bytes:' is not one of
--top 0|--top 0|^tallyvane-cli: --top: '0' is not a positive whole number$
--top that is no number|--top ten|'ten' is not a positive whole number
--top with a fraction|--top 1.5|'1.5' is not a positive whole number
--filter without text takes the file as its text|--filter|VISITOR_LOG is required
--format= is an empty format|--format=|^tallyvane-cli: --format:  not in \{table,csv,json\}$
--sort= names no column|--sort=|^tallyvane-cli: --sort: '' is not one of
--top= is no number|--top=|^tallyvane-cli: --top: '' is not a positive whole number$
--raw with the table|--raw|^tallyvane-cli: --raw: works with --format csv only, not with 'table'$
--raw with json|--raw --format json|^tallyvane-cli: --raw: works with --format csv only, not with 'json'$
--robots of no known value|--robots maybe|^tallyvane-cli: --robots: maybe not in \{include,exclude,only\}$
--robots= is no value|--robots=|^tallyvane-cli: --robots:  not in \{include,exclude,only\}$
--geo-db without a file takes the visitor log as its file|--geo-db|VISITOR_LOG is required
ROWS

# Who the visitors are: a crawler, curl, Firefox and an empty agent, an empty agent alone, and
# Firefox after a first fetch of /robots.txt; the classes come from the installed agent data set.
unset TALLYVANE_UAP_REGEXES
classes="$data/classes_example.xml"
geo_db="$data/geo/test-country.mmdb"
printf 'not a country database' >"$work/damaged.mmdb"
damaged_db="^tallyvane-cli: warning: cannot read country database '$work/damaged.mmdb': .*\$"
while IFS='|' read -r name args expected; do
    # shellcheck disable=SC2086 # the options are words
    expect "$name" 0 '^Total Visitors: 5$' EMPTY -- "$cli" analyze $args "$classes"
    check "$name: rows" test "$(hosts "$work/out")" = "$expected"
done <<'ROWS'
--robots include is every visitor|--robots include|192.0.2.10 198.51.100.20 2001:db8::30 203.0.113.40 192.0.2.50 
--robots exclude keeps people, the unidentified and the mixed|--robots exclude|2001:db8::30 203.0.113.40 192.0.2.50 
--robots only keeps robots and the mixed|--robots only|192.0.2.10 198.51.100.20 192.0.2.50 
--robots after --filter|--filter 192.0.2 --robots exclude|192.0.2.50 
--robots before --top|--robots exclude --top 1|2001:db8::30 
--robots with --sort|--robots only --sort host:desc|198.51.100.20 192.0.2.50 192.0.2.10 
ROWS
expect "--robots keeps the file's totals" 0 '"totalvisitors":"5","totalpages":"9","totalKB":"12"' EMPTY \
    -- "$cli" analyze --format json --robots only "$classes"
check "--robots only with json: the rows" test "$(grep -c '"host"' "$work/out")" -eq 3

expect "--classes as a table" 0 '' EMPTY -- "$cli" analyze --classes --geo-db "$geo_db" "$classes"
check "--classes as a table: every column" diff <(printf '%s\n' 'Total Visitors: 5' 'Total Pages: 9' 'Total KB: 12' '' \
    'IP address     Visits  Page Views  Bytes transfered  First Visit                 Robot  Browser    System  Country' \
    '192.0.2.10          2           3              3000  10/Oct/2000:13:55:36 -0700  yes    Googlebot  Other   DE Germany' \
    '198.51.100.20       1           1              1000  10/Oct/2000:13:56:00 -0700  yes    curl       Other   FR France' \
    '2001:db8::30        2           2              4000  10/Oct/2000:14:00:00 -0700  no     Firefox    Ubuntu  JP Japan' \
    '203.0.113.40        1           1              1000  10/Oct/2000:14:10:00 -0700  no     Other      Other   ' \
    '192.0.2.50          2           2              3000  10/Oct/2000:14:20:00 -0700  mixed  Firefox    Ubuntu  DE Germany') "$work/out"
expect "--classes as csv" 0 '' EMPTY -- "$cli" analyze --format csv --classes --geo-db "$geo_db" --robots exclude "$classes"
check "--classes as csv: the columns at the end, the country's code" diff <(printf '%s\r\n' \
    'IP address,Visits,Page Views,Bytes transfered,First Visit,Robot,Browser,System,Country' \
    '2001:db8::30,2,2,4000,10/Oct/2000:14:00:00 -0700,no,Firefox,Ubuntu,JP' \
    '203.0.113.40,1,1,1000,10/Oct/2000:14:10:00 -0700,no,Other,Other,' \
    '192.0.2.50,2,2,3000,10/Oct/2000:14:20:00 -0700,mixed,Firefox,Ubuntu,DE') "$work/out"
expect "--classes as json" 0 '^\{"totalvisitors":"5",' EMPTY -- "$cli" analyze --format json --classes --geo-db "$geo_db" "$classes"
check "--classes as json: keys after the row's own" grep -qxF \
    '{"host":"198.51.100.20","visits":"1","pages":"1","bytes":"1000","firstVisit":"10/Oct/2000:13:56:00 -0700","robot":"yes","browser":"curl","system":"Other","country":"FR"},' "$work/out"
expect "--classes with a damaged database: a warning, no country" 0 'Robot  Browser    System$' "$damaged_db" \
    -- "$cli" analyze --classes --geo-db "$work/damaged.mmdb" "$classes"
check "--classes with a damaged database: the rows" grep -qx '192\.0\.2\.50  .*  mixed  Firefox    Ubuntu' "$work/out"
expect "--classes csv with a damaged database" 0 '^IP address,Visits,Page Views,Bytes transfered,First Visit,Robot,Browser,System.$' "$damaged_db" \
    -- "$cli" analyze --format csv --classes --geo-db "$work/damaged.mmdb" "$classes"
expect "--geo-db that is missing" 0 'Robot  Browser    System$' \
    "^tallyvane-cli: warning: cannot read country database '$work/none.mmdb': .*\$" \
    -- "$cli" analyze --classes --geo-db "$work/none.mmdb" "$classes"
expect "--geo-db without --classes shows and opens nothing" 0 '^IP address +Visits +Page Views +Bytes transfered +First Visit$' EMPTY \
    -- "$cli" analyze --geo-db "$work/damaged.mmdb" "$classes"
expect "a missing agent data set: a warning, the analysis still done" 0 '^192\.0\.2\.10 .* no  +Other +Other +DE Germany$' \
    "^tallyvane-cli: warning: cannot read the agent data set '$work/none.yaml': No such file or directory\$" \
    -- env TALLYVANE_UAP_REGEXES="$work/none.yaml" "$cli" analyze --classes --geo-db "$geo_db" "$classes"

expect "visits --classes as a table: each visit's own kind" 0 '' EMPTY \
    -- "$cli" visits --classes --geo-db "$geo_db" "$classes" 192.0.2.50
check "visits --classes as a table: every column" diff <(printf '%s\n' \
    'Date                        Method  Request      HTTP Version  Status  Referrer  Agent                                                                           Robot   Browser  System  Country' \
    '10/Oct/2000:14:20:00 -0700  GET     /robots.txt  HTTP/1.1         200            Mozilla/5.0 (X11; Ubuntu; Linux x86_64; rv:109.0) Gecko/20100101 Firefox/115.0  robot   Firefox  Ubuntu  DE Germany' \
    '10/Oct/2000:17:20:00 -0700  GET     /index.html  HTTP/1.1         200            Mozilla/5.0 (X11; Ubuntu; Linux x86_64; rv:109.0) Gecko/20100101 Firefox/115.0  person  Firefox  Ubuntu  DE Germany') "$work/out"
expect "visits --classes as csv: an empty agent unidentified" 0 '' EMPTY \
    -- "$cli" visits --format csv --classes --geo-db "$geo_db" "$classes" 2001:db8::30
check "visits --classes as csv: every column" diff <(printf '%s\r\n' \
    'Date,Method,Request,HTTP Version,Status,Referrer,Agent,Robot,Browser,System,Country' \
    '10/Oct/2000:14:00:00 -0700,GET,/index.html,HTTP/1.1,200,,Mozilla/5.0 (X11; Ubuntu; Linux x86_64; rv:109.0) Gecko/20100101 Firefox/115.0,person,Firefox,Ubuntu,JP' \
    '10/Oct/2000:16:00:00 -0700,GET,/b.html,HTTP/1.1,200,,,unidentified,Other,Other,JP') "$work/out"
expect "visits --classes as json: a program is a robot" 0 '^\{"host":"198\.51\.100\.20","visits":\[$' EMPTY \
    -- "$cli" visits --format json --classes --geo-db "$geo_db" "$classes" 198.51.100.20
check "visits --classes as json: keys after the visit's own" grep -qxF \
    '{"date":"10/Oct/2000:13:56:00 -0700","cmd":"GET","request":"/index.html","httpver":"HTTP/1.1","httpcode":"200","referrer":"","agent":"curl/7.88.1","robot":"robot","browser":"curl","system":"Other","country":"FR"}' "$work/out"
expect "visits --classes with a damaged database" 0 '^10/Oct/2000:13:55:36 -0700 .*  robot  +Googlebot  Other$' "$damaged_db" \
    -- "$cli" visits --classes --geo-db "$work/damaged.mmdb" "$classes" 192.0.2.10
expect "visits --classes of a host with no country" 0 '  unidentified  Other    Other  +$' EMPTY \
    -- "$cli" visits --classes --geo-db "$geo_db" "$classes" 203.0.113.40

# --log-format: the same log read as combined, as Apache's string and as nginx's combined gives
# the same visitor log.
apache_combined='apache:%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i"'
nginx_combined='nginx:$remote_addr - $remote_user [$time_local] "$request" $status $body_bytes_sent "$http_referer" "$http_user_agent"'
sed 5d "$log" >"$work/plain.log"
expect "combined named" 0 '^Total Visitors: 3$' EMPTY -- "$cli" convert --quiet --log-format combined "$work/plain.log" "$work/combined.xml"
for format in "$apache_combined" "$nginx_combined"; do
    expect "--log-format ${format%%:*}" 0 '^Total Visitors: 3$' EMPTY \
        -- "$cli" convert --quiet --log-format "$format" "$work/plain.log" "$work/format.xml"
    check "--log-format ${format%%:*} writes what combined writes" \
        diff <(sed 's/created="[^"]*"//' "$work/combined.xml") <(sed 's/created="[^"]*"//' "$work/format.xml")
done
mismatch='does not match the log format: expected a quoted request at byte 22'
printf '10.0.0.9 - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 1\n10.0.0.9 - - [1/Oct] GET\n' >"$work/common.log"
expect "a line that does not match" 0 '^Total Visitors: 1$' \
    "^tallyvane-cli: skipped 1 of 2 lines that are not access-log lines \(first: line 2, $mismatch\); '$rejects' lists them\$" \
    -- "$cli" convert --quiet --log-format common --rejects "$rejects" "$work/common.log" "$out"
check "--rejects gives where the line stops matching" \
    diff <(printf '2\t%s\t10.0.0.9 - - [1/Oct] GET\n' "$mismatch") "$rejects"
expect "a list with mismatch details is replaced" 0 '' '' \
    -- "$cli" convert --quiet --log-format common --rejects "$rejects" "$work/common.log" "$out"
while IFS='|' read -r name format message; do
    expect "$name" 2 EMPTY "$message" -- "$cli" convert --log-format "$format" "$log" "$out"
done <<'ROWS'
unknown directive|apache:%h %l %u %Z|^tallyvane-cli: --log-format: unknown directive '%Z' at position 10$
empty format|apache:|^tallyvane-cli: --log-format: the format is empty$
no client address|nginx:$remote_user [$time_local]|^tallyvane-cli: --log-format: the format names no client address \(%h, %a or \$remote_addr\)$
unknown name|Combined|^tallyvane-cli: --log-format: 'Combined' is not one of auto, combined, common, vhost_common, vhost_combined, w3c, or apache:\.\.\. / nginx:\.\.\.$
ROWS

# --host-from: the client behind the proxies, the client address when the header names none.
xff_format='apache:%h %l %u %t "%r" %>s %b "%{X-Forwarded-For}i"'
printf '10.0.0.1 - - [01/Mar/2024:10:00:00 +0000] "GET / HTTP/1.0" 200 5 "198.51.100.1, 203.0.113.7, 10.0.0.2"\n10.0.0.1 - - [01/Mar/2024:10:05:00 +0000] "GET / HTTP/1.0" 200 5 "-"\n' >"$work/xff.log"
expect "--host-from X-Forwarded-For past trusted proxies" 0 '^Total Visitors: 2$' EMPTY \
    -- "$cli" convert --quiet --log-format "$xff_format" --host-from x_forwarded_for \
    --trusted-proxy 192.168.0.0/16,10.0.0.0/8 --trusted-proxy ::1 "$work/xff.log" "$work/xff.xml"
check "the first untrusted address is the host, the client address without a header" \
    diff <(printf 'host="203.0.113.7"\nhost="10.0.0.1"\n') <(grep -o 'host="[^"]*"' "$work/xff.xml")
expect "--host-from X-Forwarded-For without trusted proxies" 0 '^Total Visitors: 2$' EMPTY \
    -- "$cli" convert --quiet --log-format "$xff_format" --host-from X-Forwarded-For "$work/xff.log" "$work/xff.xml"
check "the rightmost address is the host" grep -q 'host="10.0.0.2"' "$work/xff.xml"

# --since and --until: lines outside the period are counted apart from the skipped ones.
printf '%s\n' 'a - - [01/Mar/2024:09:59:59 -0700] "GET / HTTP/1.0" 200 5 "-" "-"' \
    'b - - [01/Mar/2024:10:00:00 -0700] "GET / HTTP/1.0" 200 5 "-" "-"' \
    'c - - [01/Mar/2024:18:00:00 +0000] "GET / HTTP/1.0" 200 5 "-" "-"' \
    'no date' >"$work/period.log"
expect "--since and --until keep [since, until)" 0 '^Total Pages: 1$' \
    '^tallyvane-cli: 2 lines outside the period were left out$' \
    -- "$cli" convert --quiet --since 2024-03-01T17:00Z --until 2024-03-01T18:00:00+00:00 "$work/period.log" "$work/period.xml"
check "the line at since is kept" grep -q 'host="b"' "$work/period.xml"
expect "lines outside the period are not skipped lines" 0 '' \
    '^tallyvane-cli: skipped 1 of 4 lines .*\(first: line 4,' \
    -- "$cli" convert --quiet --since 2024-03-01T17:00Z --until 2024-03-01T18:00:00+00:00 "$work/period.log" "$work/period.xml"

# --site, and the sites of a virtual-host log named when none is chosen.
printf '%s\n' 'example.com:443 10.0.0.1 - - [01/Mar/2024:10:00:00 +0000] "GET / HTTP/1.1" 200 10 "-" "-"' \
    'other.org:80 10.0.0.1 - - [01/Mar/2024:10:01:00 +0000] "GET / HTTP/1.1" 200 10 "-" "-"' \
    'example.com:80 10.0.0.1 - - [01/Mar/2024:10:02:00 +0000] "GET / HTTP/1.1" 200 10 "-" "-"' >"$work/vhost.log"
expect "the sites of the log" 0 '^Total Pages: 3$' \
    '^tallyvane-cli: sites: example.com \(2 lines\), other.org \(1 line\); --site NAME converts one of them$' \
    -- "$cli" convert --quiet --log-format vhost_combined "$work/vhost.log" "$out"
expect "--site keeps one site, its port apart" 0 '^Total Pages: 2$' \
    "^tallyvane-cli: 1 line of sites other than 'Example.COM' was left out$" \
    -- "$cli" convert --quiet --log-format vhost_combined --site Example.COM "$work/vhost.log" "$out"

while IFS='|' read -r name options message; do
    eval "set -- $options"
    expect "$name" 2 EMPTY "$message" -- "$cli" convert "$@" "$log" "$out"
done <<'ROWS'
--host-from with combined|--host-from X-Forwarded-For|^tallyvane-cli: --host-from: the combined format logs no request header; give an apache: or nginx: --log-format that logs 'X-Forwarded-For' \(%\{X-Forwarded-For\}i or \$http_x_forwarded_for\)$
--host-from a field the format lacks|--log-format common --host-from X-Real-IP|^tallyvane-cli: --host-from: the log format has no field 'X-Real-IP' \(%\{X-Real-IP\}i or \$http_x_real_ip\)$
malformed --trusted-proxy|--log-format 'apache:%h "%{X-Forwarded-For}i"' --host-from X-Forwarded-For --trusted-proxy 10.0.0.0/8,10.0.0.0/33|^tallyvane-cli: --trusted-proxy takes IP addresses and CIDR ranges \(10\.0\.0\.0/8, 2001:db8::/32\), not '10\.0\.0\.0/33'$
--trusted-proxy without --host-from|--trusted-proxy 10.0.0.1|^tallyvane-cli: --trusted-proxy needs --host-from X-Forwarded-For$
--trusted-proxy with another header|--log-format 'apache:%h "%{X-Real-IP}i"' --host-from X-Real-IP --trusted-proxy 10.0.0.1|^tallyvane-cli: --trusted-proxy needs --host-from X-Forwarded-For$
malformed --since|--since 2024-3-1|^tallyvane-cli: --since takes a date like 2024-03-01 or 2024-03-01T10:00:00\+02:00, not '2024-3-1'$
malformed --until|--until 2024-03-01T25:00|^tallyvane-cli: --until takes a date like 2024-03-01 or 2024-03-01T10:00:00\+02:00, not '2024-03-01T25:00'$
--since not before --until|--since 2024-03-01 --until 2024-03-01|^tallyvane-cli: --since 2024-03-01 is not before --until 2024-03-01$
--site without a server name|--log-format common --site example.com|^tallyvane-cli: --site needs a --log-format with a server name \(%v, %V, \$host or \$server_name\), such as vhost_combined, or w3c$
ROWS
printf '%s\n' '[01/Mar/2024:10:00:00 +0000] "GET / HTTP/1.0" 200 5 "203.0.113.7"' \
    '[01/Mar/2024:10:00:00 +0000] "GET / HTTP/1.0" 200 5 "198.51.100.2"' >"$work/xff_only.log"
expect "--host-from lets a format go without a client address" 0 '^Total Visitors: 2$' EMPTY \
    -- "$cli" convert --quiet --log-format 'nginx:[$time_local] "$request" $status $bytes_sent "$http_x_forwarded_for"' \
    --host-from X-Forwarded-For "$work/xff_only.log" "$out"

# W3C extended logs, and --log-format auto telling the format from the first lines of the first
# log: read through an open of their own, so that the conversion still reads them, compressed
# or not.
printf '#Version: 1.0\r\n2024-03-01 00:00:00 10.0.0.1 /early 200\r\n#Fields: date time c-ip cs-uri-stem cs-uri-query sc-status\r\n2024-03-01 00:00:01 203.0.113.9 /a - 200\r\n2024-03-01 00:00:02 203.0.113.8 /b x=1 200\r\n' >"$work/w3c.log"
gzip -c "$work/w3c.log" >"$work/w3c.log.gz"
w3c_skipped="^tallyvane-cli: skipped 1 of 5 lines that are not access-log lines \(first: line 2, does not match the log format: no #Fields: line before it\); --rejects FILE lists them\$"
expect "w3c: directive lines are not skipped lines" 0 '^Total Visitors: 2$' "$w3c_skipped" \
    -- "$cli" convert --quiet --log-format w3c "$work/w3c.log" "$out"
check "w3c: a log whose fields name no site lists no sites" bash -c '! grep -q "sites:" "$0"' "$work/err"
check "w3c: the dates are in UTC, the query follows its path" \
    grep -q '<visit date="01/Mar/2024:00:00:02 +0000"><cmd/><request>/b?x=1</request>' "$out"
printf '#Fields: date time s-sitename c-ip cs-uri-stem sc-status\r\n2024-03-01 00:00:01 W3SVC1 203.0.113.9 /a 200\r\n2024-03-01 00:00:02 W3SVC2 203.0.113.8 /b 200\r\n' >"$work/w3c-sites.log"
expect "w3c: --site keeps the lines of one s-sitename" 0 '^Total Pages: 1$' \
    "^tallyvane-cli: 1 line of sites other than 'w3svc2' was left out$" \
    -- "$cli" convert --log-format w3c --site w3svc2 "$work/w3c-sites.log" "$out"
for i in 1 2 3; do
    printf 'www.example.com:443 10.0.0.%d - - [10/Oct/2000:13:55:36 -0700] "GET / HTTP/1.0" 200 7 "-" "curl/8"\n' "$i"
done >"$work/vhost.log"
printf 'junk\nmore junk\n' >"$work/junk.log"
while IFS='|' read -r name file visitors message; do
    expect "auto: $name" 0 "^Total Visitors: $visitors\$" "$message" \
        -- "$cli" convert --quiet --log-format auto "$work/$file" "$out"
done <<'ROWS'
vhost_combined|vhost.log|3|^tallyvane-cli: log format: vhost_combined \(detected from 3 lines\)$
w3c, compressed, the #Fields: line fed to it|w3c.log.gz|2|^tallyvane-cli: log format: w3c \(detected from 3 lines\)$
combined|plain.log|3|^tallyvane-cli: log format: combined \(detected from 5 lines\)$
no format fits|junk.log|0|^tallyvane-cli: log format: combined \(no known format reads any of the first 2 lines\)$
ROWS
mkfifo "$work/pipe.log"
expect "auto cannot read a named pipe twice" 1 EMPTY \
    "^tallyvane-cli: cannot tell the format of access log '$work/pipe.log': it is a named pipe, which is read once only; name its format with --log-format\$" \
    -- "$cli" convert --quiet --log-format auto "$work/pipe.log" "$out"
expect "advice: a vhost_combined log read as combined" 0 '^Total Visitors: 0$' \
    "^tallyvane-cli: skipped 3 of 3 lines .*; --rejects FILE lists them; these lines look like vhost_combined; try --log-format vhost_combined\$" \
    -- "$cli" convert --quiet "$work/vhost.log" "$out"
expect "no advice for lines no format reads" 0 '' "lists them\$" -- "$cli" convert --quiet "$work/junk.log" "$out"
expect "no advice for a format other than combined" 0 '' "lists them\$" \
    -- "$cli" convert --quiet --log-format common "$work/vhost.log" "$out"

# convert --update: the first run starts a visitor log that keeps where it stopped, the next ones
# read only the lines after it; a refusal leaves the visitor log as it was.
mkdir "$work/update"
updated=$work/update/visitors.xml
head -n 3 "$log" >"$work/update/access.log"
expect "update: the first run starts the visitor log" 0 '^Total Pages: 3$' \
    "^tallyvane-cli: update: read 3 new lines into a new visitor log, which keeps where it stopped\$" \
    -- "$cli" convert --quiet --update "$work/update/access.log" "$updated"
first_bytes=$(stat -c %s "$work/update/access.log")
sed -n '4,$p' "$log" >>"$work/update/access.log"
expect "update: the next run goes on where it stopped" 0 '^Total Pages: 5$' \
    "^tallyvane-cli: update: went on at byte $first_bytes of '$work/update/access.log' and read 3 new lines\$" \
    -- "$cli" convert --quiet --update "$work/update/access.log" "$updated"
check "an updated visitor log is well-formed" bash -c "! command -v xmllint >/dev/null || xmllint --noout '$updated'"
"$cli" convert --quiet "$log" "$work/update/plain.xml" >/dev/null 2>&1
for i in $(seq 1 100); do
    printf '10.0.%d.%d - - [10/Oct/2000:13:55:36 -0700] "GET /%d HTTP/1.0" 200 7 "-" "curl/8"\n' $((i % 3)) $((i % 7)) "$i"
done >"$work/update/long.log"
"$cli" convert --quiet --update "$work/update/long.log" "$work/update/long.xml" >/dev/null 2>&1
sed -i '$s/curl/wget/' "$work/update/long.log"
mkfifo "$work/update/pipe.log"
# NAME|VISITOR_LOG|MESSAGE|ARGUMENTS (words)
while IFS='|' read -r name visitors message arguments; do
    cp "$work/update/$visitors" "$work/update/before.xml"
    # shellcheck disable=SC2086 # the arguments are words
    expect "update refused: $name" 1 '' "^tallyvane-cli: $message" \
        -- "$cli" convert --quiet --update $arguments "$work/update/$visitors"
    check "update refused: $name: the visitor log unchanged" cmp -s "$work/update/before.xml" "$work/update/$visitors"
done <<ROWS
no position|plain.xml|visitor log '$work/update/plain.xml' holds no reading position|$log
other options|visitors.xml|visitor log '$updated' was converted with other options \\(|--idle-minutes 30 $work/update/access.log
none of the logs holds the position|visitors.xml|none of the access logs given holds where visitor log '$updated' stopped reading|$work/update/long.log
the line before the position changed|long.xml|access log '$work/update/long.log' no longer holds, at byte|$work/update/long.log
a named pipe among the logs|visitors.xml|cannot update from access log '$work/update/pipe.log': it is not a regular file|$work/update/access.log $work/update/pipe.log
ROWS
# Stopped by a signal during an update: the visitor log stays as it was, and no temporary file
# is left beside it.
mkdir "$work/update/stopped"
head -n 3 "$log" >"$work/update/stopped/access.log"
"$cli" convert --quiet --update "$work/update/stopped/access.log" "$work/update/stopped/v.xml" >/dev/null 2>&1
cp "$work/update/stopped/v.xml" "$work/update/v-before.xml"
yes "$(sed -n 1p "$log")" | head -n 2000000 >>"$work/update/stopped/access.log"
"$cli" convert --quiet --update "$work/update/stopped/access.log" "$work/update/stopped/v.xml" >/dev/null 2>&1 &
stopped=$!
sleep 0.3
kill -TERM "$stopped"
wait "$stopped"
check "SIGTERM ends the update" test $? = 143
check "the visitor log kept after SIGTERM" cmp -s "$work/update/v-before.xml" "$work/update/stopped/v.xml"
check "no temporary visitor log left after SIGTERM" test "$(ls -A "$work/update/stopped")" = $'access.log\nv.xml'
rm -f "$work/update/stopped/access.log"

summary
