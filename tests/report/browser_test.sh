#!/usr/bin/env bash
# The report in a real browser, headless: its script runs under the page's own policy, it asks
# for nothing from the network, hostile log text runs nothing, a click on a heading sorts the
# visitor table, and a #sort= fragment sorts it as a click would. Usage: browser_test.sh CLI DATA_DIR
# Exits 77 (skipped) only when chromium is missing; `make test` installs it.
set -u
cli=$1
data=$2
browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
    echo "SKIP: chromium is not installed, so the report cannot be opened in a browser"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../cli/expect.sh"

# browse OUTPUT URL: the DOM after the page has loaded, in OUTPUT; the browser's network log in
# OUTPUT.net and its console, where the policy reports what it refused, in OUTPUT.err. Each run
# has a profile of its own, and every host name resolves to nothing, so a request that did leave
# the page would fail instead of reaching anything.
runs=0
browse() {
    runs=$((runs + 1))
    timeout 60 "$browser" --headless=new --no-sandbox --disable-gpu --no-first-run \
        --no-default-browser-check --disable-extensions --disable-background-networking \
        --disable-component-update --disable-sync --host-resolver-rules="MAP * ~NOTFOUND" \
        --user-data-dir="$work/profile-$runs" --log-net-log="$1.net" --enable-logging=stderr --v=0 --dump-dom "$2" \
        >"$1" 2>"$1.err"
}

# The requests a page made, by their initiators: the browser's own (updates, accounts), which
# it makes with no page open too, have "not an origin"; a file: page's have "null".
page_requests() { grep -oE '"initiator":"[^"]*"' "$1.net" | grep -v '"not an origin"'; }
# What the page's policy refused, as the console tells it.
refusals() { grep -i 'Content Security Policy' "$1.err"; }

report="$work/report.html"
expect_by true "report of the worked example" 0 '' '' -- "$cli" report "$data/worked_example.xml" "$report"

browse "$work/plain" "file://$report"
check "the script ran under the page's policy" grep -q 'data-sortable="ready"' "$work/plain"
check "headings became sort buttons" grep -q '<th[^>]*><button type="button">Visits</button>' "$work/plain"
check "no request left the page" test -z "$(page_requests "$work/plain")"
check "the policy refused nothing" test -z "$(refusals "$work/plain")"

# The hosts of the table's rows, in order.
hosts() { grep -oE '<td class="host">[^<]*</td>' "$1" | sed -E 's/<[^>]*>//g' | tr '\n' ' '; }
check "rows by visits at first" test "$(hosts "$work/plain")" = "10.0.0.1 10.0.0.2 "
sorts=(
    "bytes:asc|10.0.0.2 10.0.0.1 "
    "host:desc|10.0.0.2 10.0.0.1 "
    "bytes|10.0.0.1 10.0.0.2 "
    "pages:asc|10.0.0.2 10.0.0.1 "
)
for entry in "${sorts[@]}"; do
    fragment=${entry%%|*}
    browse "$work/sorted" "file://$report#sort=$fragment"
    check "#sort=$fragment orders the rows" test "$(hosts "$work/sorted")" = "${entry#*|}"
    check "#sort=$fragment marks its heading" grep -q 'aria-sort="[a-z]*ending"' "$work/sorted"
done

# A click on a heading, as a person makes it: a page beside the report holds it in a frame (the
# browser lets one file: page reach another's document only when told to), clicks the heading's
# button once and again, and writes the rows' hosts after each click into its own document.
clicks=(
    "IP address|10.0.0.1 10.0.0.2|10.0.0.2 10.0.0.1"
    "Bytes transfered|10.0.0.1 10.0.0.2|10.0.0.2 10.0.0.1"
    "Page Views|10.0.0.1 10.0.0.2|10.0.0.2 10.0.0.1"
)
for entry in "${clicks[@]}"; do
    IFS='|' read -r heading once twice <<<"$entry"
    cat >"$work/click.html" <<HTML
<!DOCTYPE html><html><body><iframe id="report" src="report.html"></iframe><pre id="rows"></pre>
<script>
document.getElementById('report').addEventListener('load', function () {
  var page = document.getElementById('report').contentDocument;
  var hosts = function () {
    return Array.prototype.map.call(page.querySelectorAll('td.host'),
                                    function (cell) { return cell.textContent; }).join(' ');
  };
  var button = Array.prototype.filter.call(page.querySelectorAll('th button'),
                                           function (b) { return b.textContent === '$heading'; })[0];
  button.click();
  var once = hosts();
  button.click();
  document.getElementById('rows').textContent = once + '|' + hosts();
});
</script></body></html>
HTML
    timeout 60 "$browser" --headless=new --no-sandbox --disable-gpu --no-first-run \
        --no-default-browser-check --disable-extensions --allow-file-access-from-files \
        --host-resolver-rules="MAP * ~NOTFOUND" --user-data-dir="$work/profile-click" \
        --virtual-time-budget=5000 --dump-dom "file://$work/click.html" >"$work/clicked" 2>/dev/null
    check "a click on $heading sorts, a second click reverses" \
        grep -qF "<pre id=\"rows\">$once|$twice</pre>" "$work/clicked"
done

# Hosts and requests that would, were they markup, add an image that fails and marks the page.
mark="document.documentElement.setAttribute(&apos;data-injected&apos;,1)"
cat >"$work/hostile.xml" <<XML
<?xml version="1.0"?>
<dataroot totalvisitors="2" totalpages="2" totalKB="1">
<visitor host="'&gt;&lt;img src=x onerror=$mark&gt;" visits="2" pages="1" bytes="1"><visits>
<visit date="01/Mar/2024:09:00:00 +0000"><cmd>GET</cmd><request>&lt;script&gt;$mark&lt;/script&gt;</request><referrer>javascript:$mark</referrer><agent>&lt;/svg&gt;&lt;svg onload=$mark&gt;</agent></visit>
</visits></visitor>
<visitor host="&lt;/svg&gt;&lt;svg onload=$mark&gt;&lt;script&gt;$mark&lt;/script&gt;" visits="1" pages="1" bytes="1"><visits>
<visit date="01/Mar/2024:10:00:00 +0000"><cmd>GET</cmd><request>/</request><referrer>-</referrer><agent>-</agent></visit>
</visits></visitor>
</dataroot>
XML
expect_by true "report of a hostile visitor log" 0 '' '' \
    -- "$cli" report --title "<img src=x onerror=$mark>" "$work/hostile.xml" "$work/hostile.html"
browse "$work/hostile" "file://$work/hostile.html"
check "hostile text ran nothing" bash -c "! grep -q 'data-injected=' '$work/hostile'"
check "hostile text added no element" bash -c "! grep -qE '<(img|iframe|object|embed)' '$work/hostile'"
check "one script element" test "$(grep -o '<script' "$work/hostile" | wc -l)" = 1
check "the page's own script still ran" grep -q 'data-sortable="ready"' "$work/hostile"
check "no request left the hostile page" test -z "$(page_requests "$work/hostile")"
check "the hostile page tried nothing the policy refused" test -z "$(refusals "$work/hostile")"

# Who made the visits, the agents' families taken whole from hostile agents by a data set that
# names a family by what its pattern found.
printf '%s\n' 'user_agent_parsers:' "  - regex: 'Evil (.+)'" 'os_parsers:' "  - regex: 'Evil (.+)'" \
    'device_parsers: []' >"$work/regexes.yaml"
cat >"$work/agents.xml" <<XML
<?xml version="1.0"?>
<dataroot totalvisitors="2" totalpages="2" totalKB="1">
<visitor host="192.0.2.1" visits="1" pages="1" bytes="1"><visits>
<visit date="01/Mar/2024:09:00:00 +0000"><cmd>GET</cmd><request>/</request><referrer>-</referrer><agent>Evil &lt;img src=x onerror=$mark&gt;</agent></visit>
</visits></visitor>
<visitor host="192.0.2.2" visits="1" pages="1" bytes="1"><visits>
<visit date="01/Mar/2024:10:00:00 +0000"><cmd>GET</cmd><request>/robots.txt</request><referrer>-</referrer><agent>Evil &lt;/svg&gt;&lt;script&gt;$mark&lt;/script&gt;</agent></visit>
</visits></visitor>
</dataroot>
XML
expect_by true "report --classes of hostile agents" 0 '' '' \
    -- env TALLYVANE_UAP_REGEXES="$work/regexes.yaml" "$cli" report --classes "$work/agents.xml" "$work/agents.html"
browse "$work/agents" "file://$work/agents.html"
check "the class charts are drawn" test "$(grep -oE 'id="(peopleAndRobots|topBrowsers|topSystems|topRobots)"' "$work/agents" | wc -l)" = 4
check "hostile families ran nothing" bash -c "! grep -q 'data-injected=' '$work/agents'"
check "hostile families added no element" bash -c "! grep -qE '<(img|iframe|object|embed)' '$work/agents'"
check "the page's own script ran with the class charts" grep -q 'data-sortable="ready"' "$work/agents"
check "the class charts' page tried nothing the policy refused" test -z "$(refusals "$work/agents")"

summary
