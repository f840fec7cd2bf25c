#!/usr/bin/env bash
# What tallyvane-cli lets reach a terminal, and whether its exit status tells the truth.
# Usage: cli_output_test.sh CLI DATA_DIR. TALLYVANE_SANITIZE, when set, names the sanitizers the
# CLI was built with; they reserve more address space than ulimit -v allows.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"
cli=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# same FILE TEXT: "" takes anything, EMPTY an empty file, else the file is exactly TEXT and a newline.
same() {
    case $2 in
    "") true ;;
    EMPTY) [ ! -s "$1" ] ;;
    *) diff <(printf '%s\n' "$2") "$1" >/dev/null ;;
    esac
}

# expect NAME STATUS STDOUT STDERR -- COMMAND...
expect() { expect_by same "$@"; }

# C0 but LF (which ends the lines grep sees), DEL and C1 in UTF-8; U+2028 and U+2029.
free_of_controls() { ! LC_ALL=C grep -qP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]' "$1"; }
free_of_separators() { ! LC_ALL=C grep -qP '\xE2\x80[\xA8\xA9]' "$1"; }

log="$data/worked_example.log"
usage_hint="Run with --help for more information."

# A visitor log whose values hold what XML 1.0 lets through: TAB, CR and LF as character
# references, DEL and C1 (U+009B CSI, U+0085 NEL) as they are, and U+2028.
host=$'tab\tcr\rlf\n\xc2\x9b\x7fback\\slash "q",c\xe2\x80\xa8'
printf '%s' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<dataroot totalvisitors="2&#13;" totalpages="4" totalKB="1">' \
    '<visitor host="tab&#9;cr&#13;lf&#10;'$'\xc2\x9b\x7f''back\slash &quot;q&quot;,c'$'\xe2\x80\xa8''" visits="1" pages="1" bytes="10">' \
    '<visits><visit date="10/Oct/2000&#10;'$'\xc2\x85''"/></visits></visitor>' \
    '<visitor host="10.0.0.1" visits="22" pages="3" bytes="7"/></dataroot>' >hostile.xml
date=$'10/Oct/2000\n\xc2\x85'

# Table: every control character visible as \xHH, the columns aligned on what is shown.
expect "table escapes controls" 0 "Total Visitors: 2\\x0D
Total Pages: 4
Total KB: 1

IP address                                    Visits  Page Views  Bytes transfered  First Visit
tab\\x09cr\\x0Dlf\\x0A\\x9B\\x7Fback\\slash \"q\",c"$'\xe2\x80\xa8'"       1           1                10  10/Oct/2000\\x0A\\x85
10.0.0.1                                          22           3                 7  " '' -- "$cli" analyze hostile.xml
check "table holds no raw control character" free_of_controls "$work/out"
expect "table with no row left keeps its heading" 0 "Total Visitors: 2\\x0D
Total Pages: 4
Total KB: 1

IP address  Visits  Page Views  Bytes transfered  First Visit" '' -- "$cli" analyze --filter nowhere hostile.xml

# Columns measured as a terminal shows them: East Asian wide characters take two, a combining
# mark none.
printf '%s' '<dataroot totalvisitors="2" totalpages="2" totalKB="1">' \
    '<visitor host="例え.jp" visits="1" pages="1" bytes="5"><visits><visit date="10/Oct/2000"><cmd>GET</cmd><request>/日本語ページ</request><httpver>HTTP/1.1</httpver><httpcode>200</httpcode></visit></visits></visitor>' \
    '<visitor host="'$'e\xcc\x81''.fr" visits="1" pages="1" bytes="6"/></dataroot>' >wide.xml
expect "table aligns wide characters and combining marks" 0 "Total Visitors: 2
Total Pages: 2
Total KB: 1

IP address  Visits  Page Views  Bytes transfered  First Visit
例え.jp          1           1                 5  10/Oct/2000
"$'e\xcc\x81'".fr             1           1                 6  " '' -- "$cli" analyze wide.xml
expect "visits table aligns wide characters" 0 "Date         Method  Request        HTTP Version  Status  Referrer  Agent
10/Oct/2000  GET     /日本語ページ  HTTP/1.1         200            " '' -- "$cli" visits wide.xml 例え.jp

# CSV carries the data as it is, quoted as RFC 4180 says.
expect "csv" 0 '' '' -- "$cli" analyze --format csv hostile.xml
check "csv quotes the field and keeps its text" python3 -c '
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
assert rows[1] == [sys.argv[2], "1", "1", "10", sys.argv[3]], rows[1]
assert rows[2] == ["10.0.0.1", "22", "3", "7", ""], rows[2]
assert len(rows) == 3, rows' "$work/out" "$host" "$date"
check "csv records end with CRLF" grep -qx $'10.0.0.1,22,3,7,\r' "$work/out"

# JSON: valid, the same text after decoding, and nothing raw that a terminal or JavaScript obeys.
expect "json" 0 '' '' -- "$cli" analyze --format json hostile.xml
check "json is valid and keeps the text" python3 -c '
import json, sys
document = json.load(open(sys.argv[1], encoding="utf-8"))
assert document["totalvisitors"] == "2\r", document
visitor = document["visitors"][0]
assert visitor["host"] == sys.argv[2] and visitor["firstVisit"] == sys.argv[3], visitor' \
    "$work/out" "$host" "$date"
check "json escapes C1, DEL and U+2028" grep -qF '"host":"tab\tcr\rlf\n\u009b\u007fback\\slash \"q\",c\u2028"' "$work/out"
check "json holds no raw control character" free_of_controls "$work/out"
check "json holds no raw line separator" free_of_separators "$work/out"

# Cells a client chose, and a hand-edited count: a spreadsheet would run them as formulas, so
# CSV writes them as text (after a '), unless --raw. A lone "-" and the counts stay as they are.
printf '%s' '<dataroot totalvisitors="1" totalpages="1" totalKB="1">' \
    '<visitor host="@evil" visits="=1+1" pages="2" bytes="-3"><visits><visit date="+10/Oct/2000">' \
    '<cmd>GET</cmd><request>=HYPERLINK("http://x/","y")</request><httpver>HTTP/1.1</httpver>' \
    '<httpcode>200</httpcode><referrer>-</referrer><agent>&#9;=1+1</agent></visit></visits></visitor>' \
    '</dataroot>' >formula.xml
while IFS='|' read -r name args asked record; do
    # shellcheck disable=SC2086 # the options are words, and analyze takes no host
    expect "$name" 0 '' EMPTY -- "$cli" $args formula.xml $asked
    check "$name: the record" diff <(printf '%b\r\n' "$record") <(sed -n 2p "$work/out")
done <<'ROWS'
analyze csv marks formulas as text|analyze --format csv||'@evil,'=1+1,2,'-3,'+10/Oct/2000
analyze csv --raw keeps them|analyze --format csv --raw||@evil,=1+1,2,-3,+10/Oct/2000
visits csv marks formulas as text|visits --format csv|@evil|'+10/Oct/2000,GET,"'=HYPERLINK(""http://x/"",""y"")",HTTP/1.1,200,-,'\t=1+1
visits csv --raw keeps them|visits --raw --format csv|@evil|+10/Oct/2000,GET,"=HYPERLINK(""http://x/"",""y"")",HTTP/1.1,200,-,\t=1+1
ROWS

# One host's visits: the same care in the table; the host asked for named safely.
expect "visits" 0 '' EMPTY -- "$cli" visits hostile.xml "$host"
check "visits table shows the date's controls" grep -qF '10/Oct/2000\x0A\x85' "$work/out"
check "visits table holds no raw control character" free_of_controls "$work/out"
expect "visits json" 0 '' EMPTY -- "$cli" visits --format json hostile.xml "$host"
check "visits json escapes the host" grep -qF '{"host":"tab\tcr\rlf\n\u009b\u007fback\\slash \"q\",c\u2028","visits":[' "$work/out"
# HOST as the table shows it, copied from there: its backslash stays one, its controls are
# read back.
shown_host='tab\x09cr\x0Dlf\x0A\x9B\x7Fback\slash "q",c'$'\xe2\x80\xa8'
expect "visits of the host as the table shows it" 0 '' EMPTY -- "$cli" visits --format json hostile.xml "$shown_host"
check "visits of the shown host: the host itself" grep -qF '{"host":"tab\tcr\rlf\n\u009b\u007fback\\slash \"q\",c\u2028","visits":[' "$work/out"
expect "visits of a shown host not in the file names it as given" 1 EMPTY \
    "tallyvane-cli: host 'tab\x09none' is not in visitor log 'hostile.xml'" \
    -- "$cli" visits hostile.xml 'tab\x09none'
# Hosts whose own text is what another's looks like in the table; the date tells which was read.
printf '%s' '<dataroot>' \
    '<visitor host="a\x09b"><visits><visit date="literal a\x09b"/></visits></visitor>' \
    '<visitor host="a&#9;b"><visits><visit date="tab a b"/></visits></visitor>' \
    '<visitor host="c&#9;d"><visits><visit date="tab c d"/></visits></visitor>' \
    '<visitor host="e&#10;f"><visits><visit date="line feed e f"/></visits></visitor>' \
    '<visitor host="g\h"><visits><visit date="backslash g h"/></visits></visitor>' \
    '</dataroot>' >lookalikes.xml
while IFS='|' read -r name host date; do
    expect "visits: $name" 0 '' EMPTY -- "$cli" visits --format csv lookalikes.xml "$host"
    check "visits: $name: its visit" test "$(sed -n 2p "$work/out")" = "$date,,,,,,"$'\r'
done <<'ROWS'
a host as the table shows it|c\x09d|tab c d
hex digits in either case|e\x0af|line feed e f
the host exactly as given before one shown so|a\x09b|literal a\x09b
a backslash that escapes nothing|g\h|backslash g h
ROWS
expect "visits of a host with ESC" 1 EMPTY \
    "tallyvane-cli: host 'no\x1B[31msuch' is not in visitor log 'hostile.xml'" \
    -- "$cli" visits hostile.xml $'no\x1b[31msuch'

# Messages: one line however odd the name; a backslash stays one.
expect "access log name with ESC and LF" 1 EMPTY \
    "tallyvane-cli: cannot open access log 'bad\\x1B[31m\\x0Aname.log': No such file or directory" \
    -- "$cli" convert $'bad\x1b[31m\nname.log' never.xml
expect "visitor log name with C1, a stray byte and a backslash" 1 EMPTY \
    "tallyvane-cli: cannot load visitor log 'odd\\x9B\\xFF\\name.xml': No such file or directory" \
    -- "$cli" analyze $'odd\xc2\x9b\xff\\name.xml'
expect "usage error quoting an argument with ESC" 2 EMPTY \
    "tallyvane-cli: --format: x\\x1B not in {table,csv,json}
$usage_hint" -- "$cli" analyze --format $'x\x1b' hostile.xml

# --help and --version tell when they could not be written.
full="tallyvane-cli: cannot write to standard output: No space left on device"
expect "help to a full device" 1 EMPTY "$full" -- bash -c '"$0" --help >/dev/full' "$cli"
expect "version to a full device" 1 EMPTY "$full" -- bash -c '"$0" --version >/dev/full' "$cli"
expect "command help to a full device" 1 EMPTY "$full" -- bash -c '"$0" analyze --help >/dev/full' "$cli"

# A file whose name starts with '-' is named after "--".
cp "$log" ./-odd.log
not_option() { printf "tallyvane-cli: '%s' is not an option; to name a file that starts with '-', put '--' before it\n%s" "$1" "$usage_hint"; }
totals=$'Total Visitors: 3\nTotal Pages: 5\nTotal KB: 8'
skipped_one="tallyvane-cli: skipped 1 of 6 lines that are not access-log lines (first: line 5, no bracketed date); --rejects FILE lists them"
expect "convert after --" 0 "$totals" "$skipped_one" -- "$cli" convert --quiet -- -odd.log -odd.xml
expect "analyze after --" 0 '' EMPTY -- "$cli" analyze --format csv -- -odd.xml
expect "access log without --" 2 EMPTY "$(not_option -odd.log)" -- "$cli" convert --quiet -odd.log out.xml
expect "visitor log without --" 2 EMPTY "$(not_option -odd.xml)" -- "$cli" analyze -odd.xml
expect "long-option-like name without --" 2 EMPTY "$(not_option --odd.log)" -- "$cli" convert --odd.log out.xml
expect "known option still missing its file" 2 EMPTY "tallyvane-cli: VISITOR_LOG is required
$usage_hint" -- "$cli" analyze --format=csv

# Running out of memory names the file. 50 MB lets the program start but not make a document;
# a sparse 1 GB file cannot be read into memory at all.
if [ -z "${TALLYVANE_SANITIZE:-}" ]; then
    limited() { (ulimit -v 50000 && exec "$@"); }
    truncate -s 1G huge.xml
    expect "convert out of memory" 1 EMPTY \
        "tallyvane-cli: cannot convert access log '$log': not enough memory" \
        -- limited "$cli" convert --quiet "$log" oom.xml
    check "nothing written when out of memory" test ! -e oom.xml
    expect "analyze out of memory" 1 EMPTY \
        "tallyvane-cli: cannot load visitor log 'hostile.xml': not enough memory" \
        -- limited "$cli" analyze hostile.xml
    expect "visitor log larger than memory" 1 EMPTY \
        "tallyvane-cli: cannot load visitor log 'huge.xml': not enough memory" \
        -- limited "$cli" analyze huge.xml
    expect "visits of a visitor log larger than memory" 1 EMPTY \
        "tallyvane-cli: cannot load visitor log 'huge.xml': not enough memory" \
        -- limited "$cli" visits huge.xml 10.0.0.1
fi

summary
