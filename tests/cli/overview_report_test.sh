#!/usr/bin/env bash
# The overview and report commands of tallyvane-cli: overview's output in each format, exactly,
# and report's usage errors and failures. Usage: overview_report_test.sh CLI DATA_DIR
set -u
cli=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"

# same FILE EXPECTED_FILE: the output is exactly what was expected.
same() { cmp -s "$1" "$2"; }

example="$data/worked_example.xml"
# The worked example's visits by hour: two at 13, one at 14.
hour_visits() {
    case $1 in
    13) echo 2 ;;
    14) echo 1 ;;
    *) echo 0 ;;
    esac
}
{
    printf '%s\n' 'Total visitors:               3' 'Total pages:                  5' \
        'Total KB:                     8' 'Hosts:                        2' \
        'Visits with unreadable dates: 0' '' 'Visits per hour' 'Hour  Visits'
    for h in $(seq -w 0 23); do printf '%-4s  %6s\n' "$h" "$(hour_visits "$h")"; done
    printf '%s\n' '' 'Visits per day' 'Day         Visits' '2000-10-10       3' '' \
        'Top hosts by bytes' 'Host      Bytes' '10.0.0.1  7,000' '10.0.0.2  4,096' '' \
        'Top hosts by page views' 'Host      Page views' '10.0.0.1           4' \
        '10.0.0.2           1'
} >"$work/table"
{
    printf '%s\r\n' series,key,value totals,totalvisitors,3 totals,totalpages,5 totals,totalKB,8 \
        totals,hosts,2 totals,unreadableDates,0
    for h in $(seq -w 0 23); do printf 'visitsPerHour,%s,%s\r\n' "$h" "$(hour_visits "$h")"; done
    printf '%s\r\n' visitsPerDay,2000-10-10,3 topHostsByBytes,10.0.0.1,7000 \
        topHostsByBytes,10.0.0.2,4096 topHostsByPages,10.0.0.1,4 topHostsByPages,10.0.0.2,1
} >"$work/csv"
{
    printf '{"totals":{"totalvisitors":"3","totalpages":"5","totalKB":"8","hosts":2,"unreadableDates":0},\n"visitsPerHour":['
    for h in $(seq -w 0 23); do
        printf '%s{"hour":"%s","visits":%s}' "$([ "$h" = 00 ] || echo ,)" "$h" "$(hour_visits "$h")"
    done
    printf '],\n"visitsPerDay":[{"date":"2000-10-10","visits":3}],\n'
    printf '"topHostsByBytes":[{"host":"10.0.0.1","bytes":7000},{"host":"10.0.0.2","bytes":4096}],\n'
    printf '"topHostsByPages":[{"host":"10.0.0.1","pages":4},{"host":"10.0.0.2","pages":1}]}\n'
} >"$work/json"

for format in table csv json; do
    expect "overview --format $format" 0 '' EMPTY -- "$cli" overview --format "$format" "$example"
    check "overview --format $format: exact output" same "$work/out" "$work/$format"
done
expect "overview's table is the default" 0 '^Total visitors: +3$' EMPTY -- "$cli" overview "$example"
check "overview's default output is the table" same "$work/out" "$work/table"
expect "overview --raw with the table" 2 '' "^tallyvane-cli: --raw: works with --format csv only" \
    -- "$cli" overview --raw "$example"
expect "overview of a missing visitor log" 1 EMPTY \
    "^tallyvane-cli: cannot load visitor log '$work/none.xml': No such file or directory\$" \
    -- "$cli" overview "$work/none.xml"
expect "help names overview and report" 0 'overview' '' -- "$cli" --help
check "help names report" grep -q 'report' "$work/out"

# report: usage errors exit 2 and write nothing.
while IFS='|' read -r name args message; do
    # shellcheck disable=SC2086 # the options are words
    expect "report: $name" 2 EMPTY "$message" -- "$cli" report $args "$example" "$work/usage.html"
    check "report: $name writes nothing" test ! -e "$work/usage.html"
done <<'ROWS'
--rows 0|--rows 0|^tallyvane-cli: --rows: '0' is neither a positive whole number nor all$
--rows x|--rows x|^tallyvane-cli: --rows: 'x' is neither a positive whole number nor all$
--rows -3|--rows=-3|^tallyvane-cli: --rows: '-3' is neither a positive whole number nor all$
--rows without its value|--rows|.
an unknown option|--colour|'--colour' is not an option
ROWS
expect "report without its target" 2 EMPTY 'REPORT' -- "$cli" report "$example"

# report: what it writes, and the failures that exit 1 with one sentence naming the file.
report="$work/report.html"
expect "report writes the page" 0 EMPTY EMPTY -- "$cli" report "$example" "$report"
check "the page is there" grep -q '<h1>worked_example.xml — 2000-10-10</h1>' "$report"
expect "--rows all and --title" 0 EMPTY EMPTY \
    -- "$cli" report --rows all --title 'Q4 <&>' "$example" "$report"
check "--title shown escaped" grep -q '<h1>Q4 &lt;&amp;&gt;</h1>' "$report"
expect "--rows 1 lists one visitor" 0 EMPTY EMPTY -- "$cli" report --rows 1 "$example" "$report"
check "--rows 1: one row, the most visits" test "$(grep -o '<td class="host">[^<]*' "$report")" = '<td class="host">10.0.0.1'
expect "report of a missing visitor log" 1 EMPTY \
    "^tallyvane-cli: cannot load visitor log '$work/none.xml': No such file or directory\$" \
    -- "$cli" report "$work/none.xml" "$work/none.html"
check "nothing written for a missing log" test ! -e "$work/none.html"
mkdir "$work/locked"
chmod 500 "$work/locked"
if [ "$(id -u)" = 0 ]; then
    # root writes in any folder: a folder that is missing stands for one that cannot be written.
    unwritable="$work/missing/report.html"
    reason="folder '$work/missing': No such file or directory"
else
    unwritable="$work/locked/report.html"
    reason=".*Permission denied"
fi
expect "report into an unwritable place" 1 EMPTY "^tallyvane-cli: cannot write report '$unwritable': $reason\$" \
    -- "$cli" report "$example" "$unwritable"
expect "report onto a folder" 1 EMPTY "^tallyvane-cli: cannot write report '$work/locked': " \
    -- "$cli" report "$example" "$work/locked"
cp "$example" "$work/kept.xml"
expect "report over its own visitor log" 1 EMPTY \
    "^tallyvane-cli: cannot write report '$work/kept.xml': it is the visitor log being read\$" \
    -- "$cli" report "$work/kept.xml" "$work/kept.xml"
check "the visitor log is kept" cmp -s "$example" "$work/kept.xml"
printf 'not xml' >"$work/bad.xml"
expect "report of a file that is no visitor log" 1 EMPTY "^tallyvane-cli: cannot load visitor log '$work/bad.xml': " \
    -- "$cli" report "$work/bad.xml" "$work/bad.html"
chmod 700 "$work/locked"

summary
