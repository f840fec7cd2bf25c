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

# Who made the visits, with --classes: the same series after the overview's own, the countries
# named in full in the table and by code in CSV and JSON; the classes come from the installed
# agent data set.
unset TALLYVANE_UAP_REGEXES
classes="$data/classes_example.xml"
geo_db="$data/geo/test-country.mmdb"
{
    printf '%s\n' '' 'People and robots' 'Kind          Visits' 'People             2' \
        'Robots             4' 'Unidentified       2' '' 'Top browsers' 'Browser  People'"'"'s visits' \
        'Firefox                2' '' 'Top systems' 'System  People'"'"'s visits' \
        'Ubuntu                2' '' 'Top robots' 'Robot      Robot visits' \
        'Googlebot             2' 'curl                  1' 'Firefox               1' '' \
        'Top countries' 'Country     People'"'"'s visits' 'JP Japan                  1' \
        'DE Germany                1'
} >"$work/classes.table"
printf '%s\r\n' peopleAndRobots,People,2 peopleAndRobots,Robots,4 peopleAndRobots,Unidentified,2 \
    topBrowsers,Firefox,2 topSystems,Ubuntu,2 topRobots,Googlebot,2 topRobots,curl,1 \
    topRobots,Firefox,1 topCountries,JP,1 topCountries,DE,1 >"$work/classes.csv"
{
    printf ',\n%s' \
        '"peopleAndRobots":[{"kind":"People","visits":2},{"kind":"Robots","visits":4},{"kind":"Unidentified","visits":2}]' \
        '"topBrowsers":[{"browser":"Firefox","visits":2}]' \
        '"topSystems":[{"system":"Ubuntu","visits":2}]' \
        '"topRobots":[{"robot":"Googlebot","visits":2},{"robot":"curl","visits":1},{"robot":"Firefox","visits":1}]' \
        '"topCountries":[{"country":"JP","visits":1},{"country":"DE","visits":1}]'
    printf '}\n'
} >"$work/classes.json"
# with_classes FORMAT: the overview without classes, then the class series where that format
# puts them.
with_classes() {
    case $1 in
    table) cat "$work/plain" "$work/classes.table" ;;
    csv) cat "$work/plain" "$work/classes.csv" ;;
    # The object's closing brace moves after the new keys.
    json) head -c -2 "$work/plain" && cat "$work/classes.json" ;;
    esac
}
for format in table csv json; do
    expect "overview --format $format of the classes' example" 0 '' EMPTY \
        -- "$cli" overview --format "$format" "$classes"
    cp "$work/out" "$work/plain"
    expect "overview --geo-db without --classes opens nothing" 0 '' EMPTY \
        -- "$cli" overview --format "$format" --geo-db "$work/none.mmdb" "$classes"
    check "overview --geo-db without --classes: output as without it" same "$work/out" "$work/plain"
    expect "overview --classes --format $format" 0 '' EMPTY \
        -- "$cli" overview --classes --geo-db "$geo_db" --format "$format" "$classes"
    check "overview --classes --format $format: exact output" diff "$work/out" <(with_classes "$format")
done
printf 'not a country database' >"$work/damaged.mmdb"
expect "overview --classes with a damaged database: a warning, no countries" 0 '^Top robots$' \
    "^tallyvane-cli: warning: cannot read country database '$work/damaged.mmdb': .*\$" \
    -- "$cli" overview --classes --geo-db "$work/damaged.mmdb" "$classes"
check "overview --classes with a damaged database: no countries" test "$(grep -c 'Top countries' "$work/out")" -eq 0
# Only the fetch of /robots.txt is told without the data set.
expect "overview --classes without the agent data set: a warning, the rest unidentified" 0 '^Unidentified +7$' \
    "^tallyvane-cli: warning: cannot read the agent data set '$work/none.yaml': No such file or directory\$" \
    -- env TALLYVANE_UAP_REGEXES="$work/none.yaml" "$cli" overview --classes --geo-db "$geo_db" "$classes"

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
# section_ids FILE: the ids of the page's sections, in their order, on one line.
section_ids() { grep -o '<section[^>]* id="[^"]*"' "$1" | sed 's/.*id="//; s/"$//' | tr '\n' ' '; }
overview_sections='totals visitsPerHour visitsPerDay topHostsByBytes topHostsByPages'
expect "report without --classes" 0 EMPTY EMPTY -- "$cli" report "$classes" "$report"
check "report without --classes: the overview's sections alone" \
    test "$(section_ids "$report")" = "$overview_sections visitors "
expect "report --classes" 0 EMPTY EMPTY -- "$cli" report --classes --geo-db "$geo_db" "$classes" "$report"
check "report --classes: who made the visits after the charts" test "$(section_ids "$report")" = \
    "$overview_sections peopleAndRobots topBrowsers topSystems topRobots topCountries visitors "
check "report --classes: the kinds' bars" test "$(grep -o '<title>Kind [^<]*' "$report" | tr '\n' '|')" = \
    '<title>Kind People: 2 visits|<title>Kind Robots: 4 visits|<title>Kind Unidentified: 2 visits|'
check "report --classes: countries by code and name" grep -q '<title>Country JP Japan: 1 visits</title>' "$report"
expect "report --classes with a damaged database: a warning, no countries" 0 EMPTY \
    "^tallyvane-cli: warning: cannot read country database '$work/damaged.mmdb': .*\$" \
    -- "$cli" report --classes --geo-db "$work/damaged.mmdb" "$classes" "$report"
check "report --classes with a damaged database: no countries' chart" \
    test "$(grep -c 'id="topCountries"' "$report")" -eq 0
expect "report --classes without the agent data set: a warning, the page still written" 0 EMPTY \
    "^tallyvane-cli: warning: cannot read the agent data set '$work/none.yaml': No such file or directory\$" \
    -- env TALLYVANE_UAP_REGEXES="$work/none.yaml" "$cli" report --classes "$classes" "$report"
check "report --classes without the agent data set: the rest unidentified" \
    grep -q '<title>Kind Unidentified: 7 visits</title>' "$report"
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
