#!/usr/bin/env bash
# Times the converter against `wc -l` (the floor: reading the log once) and against goaccess (a
# general log analyser), an update that adds the log's last 1% against a conversion of all of it,
# the analysis of the written visitor log against `xmllint --stream --noout` (reading it once as
# XML), and its HTML report against its analysis, on a generated access log, and reports each
# figure beside its target.
#
# usage: bench/run.sh BUILD_DIR [LINES]
#   BUILD_DIR         a configured tree with the target tallyvane-bench built
#   LINES             access-log lines to generate (default 1000000)
#   BENCH_ROUNDS      timed rounds per command (default 5); medians are reported
#   BENCH_EXTRA_CMD   optional shell command timed the same way; it finds the log in $BENCH_LOG
#                     and may write into the folder $BENCH_OUT
#   BENCH_SCALE_LINES lines of the log for the linearity check (default 10000000; 0 skips it):
#                     convert's time per line there against the run above, and its memory
#   BENCH_NEW_HOST_LINES lines of a log where every line is a new host (default 5000000; 0
#                     skips it): convert's memory per visit in the worst case for its index
#   BENCH_LIST_ROWS   rows of the visitor list whose sort and filter keystrokes are timed in the
#                     window, offscreen, when the desktop program is built (default 1000000)
#   BENCH_AGENTS      distinct agents classified by the agent data set (default 20000; 0 skips it)
#   BENCH_HOSTS       visitors of a visitor log whose analysis is timed in every format against
#                     xmllint --stream, with its memory (default 1000000; 0 skips it)
#   BENCH_PIPE_LINES  lines sent from the generator through a pipe into convert, timed per line
#                     against 1,000,000 lines through the same pipe (default 100000000; 0 skips it)
#
# A missed target is reported, not fatal: the exit status is 0 unless a command fails.
set -euo pipefail
export LC_ALL=C # a decimal point in EPOCHREALTIME and awk, whatever the user's locale

die() {
    echo "bench: $*" >&2
    exit 1
}

usage() {
    sed -n '7,25s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

is_count() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }

[[ $# -ge 1 && $# -le 2 ]] || usage
BUILD_DIR=$1
LINES=${2:-1000000}
ROUNDS=${BENCH_ROUNDS:-5}
is_count "$LINES" || die "LINES must be a positive whole number, not '$LINES'"
is_count "$ROUNDS" || die "BENCH_ROUNDS must be a positive whole number, not '$ROUNDS'"

GENERATOR=$BUILD_DIR/bench/tallyvane-bench-generate
CLI=$BUILD_DIR/src/tallyvane-cli
AGENTS_BENCH=$BUILD_DIR/bench/tallyvane-bench-agents
for program in "$GENERATOR" "$CLI" "$AGENTS_BENCH"; do
    [[ -x $program ]] ||
        die "$program is missing; build first: cmake --build $BUILD_DIR -j2 --target tallyvane-bench"
done

WORK=$BUILD_DIR/bench
OUT=$WORK/out
LOG=$WORK/access-$LINES.log
mkdir -p "$OUT"

# Installs a Debian package when the program it provides is absent.
ensure_program() {
    local program=$1 package=$2
    command -v "$program" >/dev/null && return
    echo "bench: installing $package (for $program)" >&2
    local -a sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get install -y "$package" >/dev/null ||
        { "${sudo[@]}" apt-get update >/dev/null && "${sudo[@]}" apt-get install -y "$package" >/dev/null; } ||
        die "cannot install $package"
    command -v "$program" >/dev/null || die "$package is installed but $program is still not found"
}
ensure_program /usr/bin/time time # the shell's own `time` keyword reports no memory
ensure_program goaccess goaccess
ensure_program xmllint libxml2-utils

# The log is kept between runs; a rebuilt generator may write different lines, so it invalidates it.
if [[ ! -s $LOG || $GENERATOR -nt $LOG ]]; then
    echo "bench: generating $LINES lines into $LOG" >&2
    "$GENERATOR" "$LOG.partial" "$LINES"
    mv -f "$LOG.partial" "$LOG"
fi

# The same log in the other formats convert reads, each timed against the default parser: the
# lines are the same, so the time ratio is the ratio per line.
VHOST_LOG=$WORK/access-$LINES.vhost_combined.log
COMMON_LOG=$WORK/access-$LINES.common.log
W3C_LOG=$WORK/access-$LINES.w3c.log
if [[ ! -s $W3C_LOG || $LOG -nt $W3C_LOG ]]; then
    echo "bench: writing the log in the other formats" >&2
    sed 's/^/www.example.com:443 /' "$LOG" >"$VHOST_LOG"
    sed -E 's/ "([^"\\]|\\.)*" "([^"\\]|\\.)*"$//' "$LOG" >"$COMMON_LOG"
    # date time c-ip cs-method cs-uri-stem cs-uri-query cs-version sc-status sc-bytes
    # cs(User-Agent) cs(Referer), from the combined fields; the generator writes UTC.
    awk 'BEGIN {
            print "#Version: 1.0"
            print "#Fields: date time c-ip cs-method cs-uri-stem cs-uri-query cs-version sc-status sc-bytes cs(User-Agent) cs(Referer)"
            split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", names, " ")
            for (i = 1; i <= 12; ++i) month[names[i]] = sprintf("%02d", i)
        }
        {
            line = $0
            gsub(/\\"/, "\047", line) # an escaped quote in an agent: W3C fields have none
            n = split(line, q, "\"")
            split(substr($4, 2), d, /[\/:]/)
            split(q[2], r, " ")
            query = "-"
            stem = r[2]
            if ((at = index(stem, "?")) > 0) { query = substr(stem, at + 1); stem = substr(stem, 1, at - 1) }
            split(q[3], codes, " ")
            agent = q[n - 1]; gsub(/ /, "+", agent); if (agent == "") agent = "-"
            referrer = q[n - 3]; gsub(/ /, "+", referrer); if (referrer == "") referrer = "-"
            printf "%s-%s-%s %s:%s:%s %s %s %s %s %s %s %s %s %s\n", d[3], month[d[2]], d[1], d[4], d[5],
                d[6], $1, r[1], stem, query, r[3], codes[1], codes[2], agent, referrer
        }' "$LOG" >"$W3C_LOG"
fi
APACHE_COMBINED='apache:%h %l %u %t "%r" %>s %b "%{Referer}i" "%{User-Agent}i"'
NGINX_COMBINED='nginx:$remote_addr - $remote_user [$time_local] "$request" $status $body_bytes_sent "$http_referer" "$http_user_agent"'

# The visitor log an update starts from: the log's first 99% of lines, converted with --update
# once; every round updates a copy of it from the whole log.
UPDATE_START_LOG=$WORK/access-$LINES.first99.log
UPDATE_START_XML=$OUT/update-start.xml
UPDATE_XML=$OUT/update.xml
if [[ ! -s $UPDATE_START_LOG || $LOG -nt $UPDATE_START_LOG ]]; then
    head -n $((LINES * 99 / 100)) "$LOG" >"$UPDATE_START_LOG"
fi
rm -f "$UPDATE_START_XML"
"$CLI" convert --quiet --update "$UPDATE_START_LOG" "$UPDATE_START_XML" >/dev/null ||
    die "convert --update of the first 99% of $LOG failed"

XML=$OUT/convert.xml
ONE_XML=$OUT/one-visitor.xml
head -n 1 "$LOG" >"$OUT/one-line.log"
rm -f "$ONE_XML"
"$CLI" convert --quiet "$OUT/one-line.log" "$ONE_XML" >/dev/null || die "convert of one line failed"
JSON=$OUT/goaccess.json
REPORT=$OUT/report.html
EXTRA_DIR=$OUT/extra
mkdir -p "$EXTRA_DIR"
declare -A SECONDS_OF PEAK_KIB_OF

# Runs one timed round of a command and appends its wall time and peak RSS to the totals of
# LABEL. The command's output of the last round stays in OUT/LABEL.stdout and .stderr, for a
# look after a failure or a surprising figure. /usr/bin/time gives the peak memory; the wall time comes from the shell's microsecond
# clock because %e only has centiseconds, too coarse for `wc -l` on a cached file.
timed() {
    local label=$1
    shift
    local stats=$OUT/$label.time start end
    start=$EPOCHREALTIME
    if ! /usr/bin/time -o "$stats" -f '%e %M' "$@" </dev/null >"$OUT/$label.stdout" 2>"$OUT/$label.stderr"; then
        echo "bench: $label failed: $*" >&2
        tail -n 20 "$OUT/$label.stderr" "$stats" >&2
        exit 1
    fi
    end=$EPOCHREALTIME
    local kib
    kib=$(awk 'END { print $2 }' "$stats")
    SECONDS_OF[$label]+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f", e - s }') "
    PEAK_KIB_OF[$label]+="$kib "
}

median() { tr ' ' '\n' <<<"$1" | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { tr ' ' '\n' <<<"$1" | awk 'NF && $1 > m { m = $1 } END { print m + 0 }'; }

LABELS=(wc convert update idle dst apache nginx vhost common w3c goaccess analyze csv classes
    onecsv oneclasses xmllint report)
# The desktop program's own Convert command, offscreen, when its driver was built (the target
# tallyvane-bench builds it with the desktop program).
DIALOG=$BUILD_DIR/src/app/tallyvane-dialog-convert
[[ -x $DIALOG ]] && LABELS+=(dialog)
declare -A TITLE_OF=(
    [wc]="wc -l"
    [convert]="tallyvane-cli convert"
    [update]="convert --update, last 1%"
    [idle]="convert --idle-minutes 30"
    [dst]="convert --local-time=dst"
    [apache]="convert apache:(combined)"
    [nginx]="convert nginx:(combined)"
    [vhost]="convert vhost_combined"
    [common]="convert common"
    [w3c]="convert w3c"
    [dialog]="dialog Convert (offscreen)"
    [goaccess]="goaccess (JSON report)"
    [analyze]="tallyvane-cli analyze"
    [csv]="analyze --format csv"
    [classes]="analyze --classes --format csv"
    [onecsv]="csv, one visitor"
    [oneclasses]="--classes csv, one visitor"
    [xmllint]="xmllint --stream --noout"
    [report]="tallyvane-cli report"
    [extra]="extra: ${BENCH_EXTRA_CMD:-}"
)
if [[ -n ${BENCH_EXTRA_CMD:-} ]]; then
    LABELS+=(extra)
    export BENCH_LOG=$LOG BENCH_OUT=$EXTRA_DIR
fi

# The machine is shared: its load beside the figures tells how far to trust them.
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
# Every command reads its log from the page cache: a machine that reclaims idle cache (some
# virtual machines do within seconds) would otherwise time the disk for whichever log waited.
cached() { cat "$@" >/dev/null; }
for ((round = 1; round <= ROUNDS; ++round)); do
    echo "bench: round $round of $ROUNDS" >&2
    # Rounds alternate the commands so that a slow spell of the machine hits all of them alike.
    cached "$LOG"
    timed wc wc -l "$LOG"
    rm -f "$XML" "$JSON"
    timed convert "$CLI" convert --quiet "$LOG" "$XML"
    cp "$UPDATE_START_XML" "$UPDATE_XML"
    cached "$UPDATE_XML"
    timed update "$CLI" convert --quiet --update "$LOG" "$UPDATE_XML"
    # The two options a conversion may take, each against the default conversion; the zone is
    # one with daylight saving, so that both offsets come into play.
    timed idle "$CLI" convert --quiet --idle-minutes 30 "$LOG" "$OUT/idle.xml"
    timed dst env TZ=Europe/Berlin "$CLI" convert --quiet --local-time=dst "$LOG" "$OUT/dst.xml"
    timed apache "$CLI" convert --quiet --log-format "$APACHE_COMBINED" "$LOG" "$OUT/apache.xml"
    timed nginx "$CLI" convert --quiet --log-format "$NGINX_COMBINED" "$LOG" "$OUT/nginx.xml"
    cached "$VHOST_LOG"
    timed vhost "$CLI" convert --quiet --log-format vhost_combined "$VHOST_LOG" "$OUT/vhost.xml"
    cached "$COMMON_LOG"
    timed common "$CLI" convert --quiet --log-format common "$COMMON_LOG" "$OUT/common.xml"
    cached "$W3C_LOG"
    timed w3c "$CLI" convert --quiet --log-format w3c "$W3C_LOG" "$OUT/w3c.xml"
    # Progress and spinner off: goaccess then spends its time on the log alone.
    cached "$LOG"
    timed goaccess goaccess "$LOG" --log-format=COMBINED --no-global-config \
        --no-progress --no-parsing-spinner -o "$JSON"
    # The visitor log just written, read back by the analysis and by the XML floor.
    timed analyze "$CLI" analyze "$XML"
    timed csv "$CLI" analyze --format csv "$XML"
    timed classes "$CLI" analyze --classes --format csv "$XML"
    # The classes' one-time cost, the data set's loading and release, on a visitor log of one.
    timed onecsv "$CLI" analyze --format csv "$ONE_XML"
    timed oneclasses "$CLI" analyze --classes --format csv "$ONE_XML"
    timed xmllint xmllint --stream --noout "$XML"
    timed report "$CLI" report "$XML" "$REPORT"
    if [[ -x $DIALOG ]]; then
        rm -f "$OUT/dialog.xml"
        timed dialog env QT_QPA_PLATFORM=offscreen "$DIALOG" "$LOG" "$OUT/dialog.xml"
    fi
    if [[ -n ${BENCH_EXTRA_CMD:-} ]]; then
        timed extra bash -c "$BENCH_EXTRA_CMD"
    fi
done

[[ -s $XML ]] || die "tallyvane-cli reported success but wrote no $XML"
[[ -s $JSON ]] || die "goaccess reported success but wrote no $JSON"
VISITS=$({ grep -oE '<visit[[:space:]/>]' "$XML" || true; } | wc -l)
GOACCESS_VALID=$(grep -oE '"valid_requests": *[0-9]+' "$JSON" | grep -oE '[0-9]+$' || echo "?")

declare -A MEDIAN_OF PEAK_OF
for label in "${LABELS[@]}"; do
    MEDIAN_OF[$label]=$(median "${SECONDS_OF[$label]}")
    PEAK_OF[$label]=$(maximum "${PEAK_KIB_OF[$label]}")
done

LOG_MB=$(awk -v b="$(stat -c %s "$LOG")" 'BEGIN { printf "%.1f", b / 1048576 }')
echo
echo "Tallyvane benchmark: $LINES lines ($LOG_MB MiB), rounds: $ROUNDS, wall times are medians"
echo "  load average (1, 5, 15 min) before: $LOAD_BEFORE; after: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"
printf '  %-28s %12s %16s\n' "command" "median s" "peak RSS KiB"
for label in "${LABELS[@]}"; do
    printf '  %-28.28s %12.3f %16d\n' "${TITLE_OF[$label]}" "${MEDIAN_OF[$label]}" "${PEAK_OF[$label]}"
done
echo
echo "  convert totals: $(tr '\n' ' ' <"$OUT/convert.stdout")"
echo "  visit elements written: $VISITS; goaccess valid requests: $GOACCESS_VALID of $LINES"
echo

# verdict VALUE OP TARGET: "ok" or "MISSED"; OP is <= , >= or <.
verdict() {
    awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {
        met = (op == "<=") ? v <= t : (op == ">=") ? v >= t : v < t
        print met ? "ok" : "MISSED" }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }'; }

CONVERT_VS_WC=$(ratio "${MEDIAN_OF[convert]}" "${MEDIAN_OF[wc]}")
UPDATE_VS_CONVERT=$(ratio "${MEDIAN_OF[update]}" "${MEDIAN_OF[convert]}")
UPDATE_PEAK_VS_CONVERT=$(ratio "${PEAK_OF[update]}" "${PEAK_OF[convert]}")
IDLE_VS_CONVERT=$(ratio "${MEDIAN_OF[idle]}" "${MEDIAN_OF[convert]}")
DST_VS_CONVERT=$(ratio "${MEDIAN_OF[dst]}" "${MEDIAN_OF[convert]}")
GOACCESS_VS_CONVERT=$(ratio "${MEDIAN_OF[goaccess]}" "${MEDIAN_OF[convert]}")
ANALYZE_VS_XMLLINT=$(ratio "${MEDIAN_OF[analyze]}" "${MEDIAN_OF[xmllint]}")
REPORT_VS_ANALYZE=$(ratio "${MEDIAN_OF[report]}" "${MEDIAN_OF[analyze]}")
REPORT_KIB=$(awk -v b="$(stat -c %s "$REPORT")" 'BEGIN { printf "%.0f", b / 1024 }')
XML_KIB=$(awk -v b="$(stat -c %s "$XML")" 'BEGIN { printf "%.0f", b / 1024 }')
ANALYZE_PEAK_VS_FILE=$(ratio "${PEAK_OF[analyze]}" "$XML_KIB")
# Bytes of peak memory per visit element written.
bytes_per_visit() { awk -v k="$1" -v v="$2" 'BEGIN { if (v > 0) printf "%.0f", k * 1024 / v; else print "inf" }'; }
BYTES_PER_VISIT=$(bytes_per_visit "${PEAK_OF[convert]}" "$VISITS")

echo "  visitor log: $XML_KIB KiB"
echo
printf '  %-34s %10s   %-18s %s\n' "figure" "value" "target" "result"
row() { printf '  %-34s %10s   %-18s %s\n' "$1" "$2" "$3" "$4"; }
row "convert time / wc -l time" "${CONVERT_VS_WC}x" "at most 6x" "$(verdict "$CONVERT_VS_WC" "<=" 6)"
row "update (last 1%) time / convert time" "${UPDATE_VS_CONVERT}x" "at most 0.5x" \
    "$(verdict "$UPDATE_VS_CONVERT" "<=" 0.5)"
row "update peak RSS / convert peak RSS" "${UPDATE_PEAK_VS_CONVERT}x" "-" \
    "${PEAK_OF[update]} KiB beside ${PEAK_OF[convert]} KiB"
row "idle rule time / convert time" "${IDLE_VS_CONVERT}x" "at most 1.2x" \
    "$(verdict "$IDLE_VS_CONVERT" "<=" 1.2)"
row "daylight-saving time / convert time" "${DST_VS_CONVERT}x" "at most 1.2x" \
    "$(verdict "$DST_VS_CONVERT" "<=" 1.2)"
for format in apache nginx vhost common w3c; do
    FORMAT_VS_CONVERT=$(ratio "${MEDIAN_OF[$format]}" "${MEDIAN_OF[convert]}")
    row "${TITLE_OF[$format]} / convert" "${FORMAT_VS_CONVERT}x" "at most 1.3x" \
        "$(verdict "$FORMAT_VS_CONVERT" "<=" 1.3)"
done
row "goaccess time / convert time" "${GOACCESS_VS_CONVERT}x" "at least 40x" \
    "$(verdict "$GOACCESS_VS_CONVERT" ">=" 40)"
row "convert peak bytes per visit" "$BYTES_PER_VISIT" "at most 600" "$(verdict "$BYTES_PER_VISIT" "<=" 600)"
if [[ -x $DIALOG ]]; then
    DIALOG_VS_CONVERT=$(ratio "${MEDIAN_OF[dialog]}" "${MEDIAN_OF[convert]}")
    row "dialog time / convert time" "${DIALOG_VS_CONVERT}x" "at most 1.1x" \
        "$(verdict "$DIALOG_VS_CONVERT" "<=" 1.1)"
fi
row "analyze time / xmllint time" "${ANALYZE_VS_XMLLINT}x" "at most 1.0x" \
    "$(verdict "$ANALYZE_VS_XMLLINT" "<=" 1.0)"
row "analyze peak memory / file size" "${ANALYZE_PEAK_VS_FILE}x" "at most 1.5x" \
    "$(verdict "$ANALYZE_PEAK_VS_FILE" "<=" 1.5)"
# The report reads the same file once and writes a page of the top rows only.
row "report time / analyze time" "${REPORT_VS_ANALYZE}x" "at most 1.5x" \
    "$(verdict "$REPORT_VS_ANALYZE" "<=" 1.5)"
row "report size, default rows (KiB)" "$REPORT_KIB" "under 2048" "$(verdict "$REPORT_KIB" "<" 2048)"

# The visitor list in the window: each column sorted both ways by its heading, and a host typed
# into the filter key by key, every step until the list is painted again. The window is to answer
# within 100 ms throughout, with as many rows as the large analysis above has visitors.
LIST_BENCH=$BUILD_DIR/src/app/tallyvane-list-bench
if [[ -x $LIST_BENCH ]]; then
    LIST_ROWS=${BENCH_LIST_ROWS:-1000000}
    is_count "$LIST_ROWS" || die "BENCH_LIST_ROWS must be a positive whole number, not '$LIST_ROWS'"
    echo "bench: the visitor list's sort and filter at $LIST_ROWS rows" >&2
    QT_QPA_PLATFORM=offscreen "$LIST_BENCH" "$LIST_ROWS" >"$OUT/list.stdout" 2>"$OUT/list.stderr" ||
        { tail -n 20 "$OUT/list.stderr" >&2; die "tallyvane-list-bench failed"; }
    SLOWEST_SORT=$(awk '$1 == "sort" && $NF > m { m = $NF } END { print m + 0 }' "$OUT/list.stdout")
    KEYSTROKE=$(awk '$1 == "filter-keystroke" { print $2 }' "$OUT/list.stdout")
    echo
    echo "  visitor list, $LIST_ROWS rows (seconds, medians of 5 rounds; a sort's slower direction):"
    sed 's/^/    /' "$OUT/list.stdout"
    row "list sort, slowest column" "${SLOWEST_SORT}s" "under 0.1 s" \
        "$(verdict "$SLOWEST_SORT" "<" 0.1)"
    row "list filter, slowest keystroke" "${KEYSTROKE}s" "under 0.1 s" \
        "$(verdict "$KEYSTROKE" "<" 0.1)"
fi

# Linearity: a log ten times as long must cost about ten times as much, per line within 1.3x.
SCALE_LINES=${BENCH_SCALE_LINES:-10000000}
if [[ $SCALE_LINES != 0 ]]; then
    is_count "$SCALE_LINES" || die "BENCH_SCALE_LINES must be a whole number, not '$SCALE_LINES'"
    SCALE_LOG=$WORK/access-$SCALE_LINES.log
    if [[ ! -s $SCALE_LOG || $GENERATOR -nt $SCALE_LOG ]]; then
        echo "bench: generating $SCALE_LINES lines into $SCALE_LOG" >&2
        "$GENERATOR" "$SCALE_LOG.partial" "$SCALE_LINES"
        mv -f "$SCALE_LOG.partial" "$SCALE_LOG"
    fi
    SCALE_XML=$OUT/scale.xml
    for ((round = 1; round <= 2; ++round)); do
        echo "bench: scale round $round of 2" >&2
        rm -f "$SCALE_XML"
        cached "$SCALE_LOG"
        timed scale "$CLI" convert --quiet "$SCALE_LOG" "$SCALE_XML"
    done
    SCALE_VISITS=$({ grep -oE '<visit[[:space:]/>]' "$SCALE_XML" || true; } | wc -l)
    SCALE_SECONDS=$(median "${SECONDS_OF[scale]}")
    SCALE_PEAK=$(maximum "${PEAK_KIB_OF[scale]}")
    PER_LINE_RATIO=$(awk -v s="$SCALE_SECONDS" -v sl="$SCALE_LINES" -v c="${MEDIAN_OF[convert]}" \
        -v cl="$LINES" 'BEGIN { printf "%.2f", (s / sl) / (c / cl) }')
    SCALE_BYTES_PER_VISIT=$(bytes_per_visit "$SCALE_PEAK" "$SCALE_VISITS")
    echo
    echo "  scale: $SCALE_LINES lines converted in $SCALE_SECONDS s (median of 2), peak $SCALE_PEAK KiB, $SCALE_VISITS visits"
    row "time per line, scale / base" "${PER_LINE_RATIO}x" "at most 1.3x" "$(verdict "$PER_LINE_RATIO" "<=" 1.3)"
    row "scale peak bytes per visit" "$SCALE_BYTES_PER_VISIT" "at most 600" \
        "$(verdict "$SCALE_BYTES_PER_VISIT" "<=" 600)"
fi

# The worst case for the host index: every line a new host, so every line a new visitor.
NEW_HOST_LINES=${BENCH_NEW_HOST_LINES:-5000000}
if [[ $NEW_HOST_LINES != 0 ]]; then
    is_count "$NEW_HOST_LINES" || die "BENCH_NEW_HOST_LINES must be a whole number, not '$NEW_HOST_LINES'"
    NEW_HOST_LOG=$WORK/access-$NEW_HOST_LINES-new-hosts.log
    if [[ ! -s $NEW_HOST_LOG || $GENERATOR -nt $NEW_HOST_LOG ]]; then
        echo "bench: generating $NEW_HOST_LINES lines, each from a new host, into $NEW_HOST_LOG" >&2
        "$GENERATOR" "$NEW_HOST_LOG.partial" "$NEW_HOST_LINES" --every-line-new-host
        mv -f "$NEW_HOST_LOG.partial" "$NEW_HOST_LOG"
    fi
    NEW_HOST_XML=$OUT/new-hosts.xml
    cat "$NEW_HOST_LOG" >/dev/null 2>&1 || true
    echo "bench: every line a new host" >&2
    rm -f "$NEW_HOST_XML"
    timed newhosts "$CLI" convert --quiet "$NEW_HOST_LOG" "$NEW_HOST_XML"
    NEW_HOST_VISITS=$({ grep -oE '<visit[[:space:]/>]' "$NEW_HOST_XML" || true; } | wc -l)
    NEW_HOST_PEAK=$(maximum "${PEAK_KIB_OF[newhosts]}")
    NEW_HOST_BYTES_PER_VISIT=$(bytes_per_visit "$NEW_HOST_PEAK" "$NEW_HOST_VISITS")
    echo
    echo "  every line a new host: $NEW_HOST_LINES lines in $(median "${SECONDS_OF[newhosts]}") s, peak $NEW_HOST_PEAK KiB, $NEW_HOST_VISITS visits"
    row "new hosts peak bytes per visit" "$NEW_HOST_BYTES_PER_VISIT" "at most 600" \
        "$(verdict "$NEW_HOST_BYTES_PER_VISIT" "<=" 600)"
fi

# The agent data set: reading it, and classifying agents that are all different (a log's
# agents are classified once each, so this is the cost per distinct agent).
AGENTS=${BENCH_AGENTS:-20000}
if [[ $AGENTS != 0 ]]; then
    is_count "$AGENTS" || die "BENCH_AGENTS must be a whole number, not '$AGENTS'"
    echo "bench: agent data set, $AGENTS distinct agents" >&2
    AGENT_FIGURES=$("$AGENTS_BENCH" "$AGENTS")
    AGENT_LOAD=$(awk '$1 == "load" { print $2 }' <<<"$AGENT_FIGURES")
    AGENT_RATE=$(awk '$1 == "classify" && $3 > 0 { printf "%.0f", $2 / $3 }' <<<"$AGENT_FIGURES")
    echo
    row "agent data set load seconds" "$AGENT_LOAD" "at most 0.1" "$(verdict "$AGENT_LOAD" "<=" 0.1)"
    row "distinct agents classified per s" "$AGENT_RATE" "-" "-"
fi
# Each distinct agent and host classified once: beyond the data set's one-time cost (its loading
# and release, measured on a visitor log of one visitor), the classes cost the reading of each
# visit's request and agent. CSV both, so that the table's three more columns do not count as
# reading.
CLASSES_ONCE=$(awk -v c="${MEDIAN_OF[oneclasses]}" -v p="${MEDIAN_OF[onecsv]}" \
    'BEGIN { printf "%.3f", c - p }')
CLASSES_NET=$(awk -v c="${MEDIAN_OF[classes]}" -v o="$CLASSES_ONCE" 'BEGIN { printf "%.6f", c - o }')
CLASSES_VS_ANALYZE=$(ratio "$CLASSES_NET" "${MEDIAN_OF[csv]}")
row "classes one-time cost, s" "$CLASSES_ONCE" "at most 0.1" "$(verdict "$CLASSES_ONCE" "<=" 0.1)"
row "classes less one-time cost / csv" "${CLASSES_VS_ANALYZE}x" "at most 1.5x" \
    "$(verdict "$CLASSES_VS_ANALYZE" "<=" 1.5)"

# Analysis whatever the number of visitors: a visitor log where every visitor is a new host.
HOSTS=${BENCH_HOSTS:-1000000}
if [[ $HOSTS != 0 ]]; then
    is_count "$HOSTS" || die "BENCH_HOSTS must be a whole number, not '$HOSTS'"
    HOSTS_LOG=$WORK/access-$HOSTS-new-hosts.log
    HOSTS_XML=$WORK/visitors-$HOSTS-hosts.xml
    if [[ ! -s $HOSTS_XML || $GENERATOR -nt $HOSTS_XML ]]; then
        echo "bench: a visitor log of $HOSTS hosts" >&2
        "$GENERATOR" "$HOSTS_LOG.partial" "$HOSTS" --every-line-new-host
        mv -f "$HOSTS_LOG.partial" "$HOSTS_LOG"
        "$CLI" convert --quiet "$HOSTS_LOG" "$HOSTS_XML" >/dev/null
    fi
    for ((round = 1; round <= ROUNDS; ++round)); do
        echo "bench: $HOSTS hosts, round $round of $ROUNDS" >&2
        cached "$HOSTS_XML"
        timed hxmllint xmllint --stream --noout "$HOSTS_XML"
        for format in csv json table; do
            timed "h$format" "$CLI" analyze --format "$format" "$HOSTS_XML"
        done
    done
    HOSTS_MIB=$(awk -v b="$(stat -c %s "$HOSTS_XML")" 'BEGIN { printf "%.0f", b / 1048576 }')
    # 100 MB and 64 bytes per visitor, in KiB.
    HOSTS_PEAK_BUDGET=$(awk -v h="$HOSTS" 'BEGIN { printf "%.0f", (100e6 + 64 * h) / 1024 }')
    HOSTS_XMLLINT=$(median "${SECONDS_OF[hxmllint]}")
    echo
    echo "  $HOSTS hosts: visitor log $HOSTS_MIB MiB, xmllint --stream $HOSTS_XMLLINT s"
    for format in csv json table; do
        HOSTS_SECONDS=$(median "${SECONDS_OF[h$format]}")
        HOSTS_PEAK=$(maximum "${PEAK_KIB_OF[h$format]}")
        HOSTS_RATIO=$(ratio "$HOSTS_SECONDS" "$HOSTS_XMLLINT")
        row "analyze $format / xmllint, $HOSTS hosts" "${HOSTS_RATIO}x" "at most 0.7x" \
            "$(verdict "$HOSTS_RATIO" "<=" 0.7) ($HOSTS_SECONDS s)"
        row "analyze $format peak KiB" "$HOSTS_PEAK" "at most $HOSTS_PEAK_BUDGET" \
            "$(verdict "$HOSTS_PEAK" "<=" "$HOSTS_PEAK_BUDGET")"
    done
fi

# A log of any length through a pipe, generated as it is read: time per line and memory beside
# a million lines through the same pipe.
PIPE_LINES=${BENCH_PIPE_LINES:-100000000}
if [[ $PIPE_LINES != 0 ]]; then
    is_count "$PIPE_LINES" || die "BENCH_PIPE_LINES must be a whole number, not '$PIPE_LINES'"
    piped() {
        local label=$1 lines=$2
        rm -f "$OUT/$label.xml"
        timed "$label" bash -c '"$1" /dev/stdout "$2" | "$3" convert --quiet /dev/stdin "$4"' \
            piped "$GENERATOR" "$lines" "$CLI" "$OUT/$label.xml"
    }
    echo "bench: 1000000 lines through a pipe" >&2
    for ((round = 1; round <= ROUNDS; ++round)); do
        piped pipe1m 1000000
    done
    echo "bench: $PIPE_LINES lines through a pipe" >&2
    piped pipebig "$PIPE_LINES"
    rm -f "$OUT/pipebig.xml"
    PIPE_PER_LINE_1M=$(awk -v s="$(median "${SECONDS_OF[pipe1m]}")" 'BEGIN { printf "%.3f", s }')
    PIPE_PER_LINE_BIG=$(awk -v s="$(median "${SECONDS_OF[pipebig]}")" -v l="$PIPE_LINES" \
        'BEGIN { printf "%.3f", s / l * 1e6 }')
    PIPE_RATIO=$(ratio "$PIPE_PER_LINE_BIG" "$PIPE_PER_LINE_1M")
    PIPE_PEAK=$(maximum "${PEAK_KIB_OF[pipebig]}")
    echo
    echo "  through a pipe: 1,000,000 lines at $PIPE_PER_LINE_1M us per line; $PIPE_LINES lines at $PIPE_PER_LINE_BIG us per line, peak $PIPE_PEAK KiB"
    row "time per line, pipe big / 1M" "${PIPE_RATIO}x" "at most 1.25x" \
        "$(verdict "$PIPE_RATIO" "<=" 1.25)"
    row "pipe big peak KiB" "$PIPE_PEAK" "at most 2097152" "$(verdict "$PIPE_PEAK" "<=" 2097152)"
fi
