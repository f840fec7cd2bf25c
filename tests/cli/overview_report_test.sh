#!/usr/bin/env bash
# The overview command of tallyvane-cli: its output in each format, exactly.
# Usage: overview_report_test.sh CLI DATA_DIR
set -u
cli=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"

matches() {
    case $2 in
    "") true ;;
    EMPTY) [ ! -s "$1" ] ;;
    *) grep -qE -- "$2" "$1" ;;
    esac
}
expect() { expect_by matches "$@"; }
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
expect "help names overview" 0 'overview' '' -- "$cli" --help

summary
