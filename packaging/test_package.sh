#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as an installed system sees it:
# its files and fields, the installed programs, and the desktop entry, AppStream metadata, man
# pages and completion, each with the tool made for it, then the whole package with lintian.
# Usage: test_package.sh BUILD_DIR PACKAGE_VERSION DESKTOP_ID WORKED_EXAMPLE_LOG
#   PACKAGE_VERSION as in the file name (tallyvane_1.2.5)
set -u
build=$(cd "$1" && pwd)
stem=$2
id=$3
access_log=$4
version=${stem#*_}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Kept after the run, so that a failure can be looked into.
work="$build/package-test"
rm -rf "$work" && mkdir -p "$work/root" "$work/files"
source "$here/../tests/cli/expect.sh"

deb="$work/${stem}_$(dpkg --print-architecture).deb"
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    [ ! -f "$deb" ]; then
    cat "$work/cpack.log"
    echo "FAIL: cpack built no $deb"
    exit 1
fi

# Every file with its mode and owner; folders are left out.
expected_files() {
    local size
    {
        echo "-rwxr-xr-x root/root ./usr/bin/tallyvane"
        echo "-rwxr-xr-x root/root ./usr/bin/tallyvane-cli"
        echo "-rw-r--r-- root/root ./usr/share/applications/$id.desktop"
        echo "-rw-r--r-- root/root ./usr/share/bash-completion/completions/tallyvane-cli"
        for doc in README.md changelog.gz copyright docs/command-line.md docs/install.md \
            docs/layout.md docs/performance.md docs/reliability.md docs/window.md; do
            echo "-rw-r--r-- root/root ./usr/share/doc/tallyvane/$doc"
        done
        for size in 16 32 48 64 128 256; do
            echo "-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x$size/apps/$id.png"
        done
        echo "-rw-r--r-- root/root ./usr/share/man/man1/tallyvane-cli.1.gz"
        echo "-rw-r--r-- root/root ./usr/share/man/man1/tallyvane.1.gz"
        echo "-rw-r--r-- root/root ./usr/share/metainfo/$id.metainfo.xml"
    } | sort
}
check "the package holds exactly its files" \
    diff <(expected_files) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $6}' | sort)

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = tallyvane
check "package version is the project's" test "$(field Version)" = "$version"
check "section" test "$(field Section)" = web
check "description" grep -q 'XML visitor log' <(field Description)
# Computed by dpkg-shlibdeps from what the programs link, not written by hand.
for library in libc6 libqt6widgets6 libqt6charts6 libpugixml1v5 libzstd1 libmaxminddb0 libyaml-cpp0.7 libpcre2-8-0; do
    check "Depends names $library" grep -qE "(^|, )$library( |,|$)" <(field Depends)
done
check "Depends names the agent data set" grep -qE "(^|, )uap-core( |,|$)" <(field Depends)
check "newest changelog entry is this version" \
    test "$(dpkg-parsechangelog -l "$here/changelog" -S Version)" = "$version"

dpkg -x "$deb" "$work/root"
root="$work/root"
check "newest AppStream release is this version" \
    grep -qF "<release version=\"$version\"" \
    <(grep -m1 '<release ' "$root/usr/share/metainfo/$id.metainfo.xml")
cli="$root/usr/bin/tallyvane-cli"
expect() { expect_by grep_or_empty "$@"; }
grep_or_empty() { if [ -z "$2" ]; then [ ! -s "$1" ]; else grep -qE -- "$2" "$1"; fi; }

# The installed programs run from their installed place, with the system's libraries.
expect "installed tallyvane-cli --version" 0 "^Tallyvane $version\$" '' -- "$cli" --version
expect "installed tallyvane --version" 0 "^Tallyvane $version\$" '' -- \
    "$root/usr/bin/tallyvane" --version
# The worked example's fifth line is no access-log line, and the command line says so.
expect "installed tallyvane-cli converts" 0 '^Total Visitors: 3$' '^tallyvane-cli: skipped 1 of 6 lines ' -- \
    "$cli" convert --quiet "$access_log" "$work/files/visitors.xml"
check "totals of the worked example" \
    diff <(printf 'Total Visitors: 3\nTotal Pages: 5\nTotal KB: 8\n') "$work/out"
expect "installed tallyvane-cli analyzes" 0 '^10\.0\.0\.2 +1 +1 +4096 ' '' -- \
    "$cli" analyze "$work/files/visitors.xml"

# The validators: no error, and no warning either.
expect "desktop-file-validate" 0 '' '' -- \
    desktop-file-validate "$root/usr/share/applications/$id.desktop"
expect "appstreamcli validate" 0 'successful' '' -- \
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
check "the menu entry starts the installed program with a file" \
    grep -qx 'Exec=tallyvane %f' "$root/usr/share/applications/$id.desktop"

# The man pages render without a warning and have every section; their options are those the
# programs' help lists.
help_options() { # the options column of a help text: "  -h,--help  Print ..."
    awk '/^ +-/ {print $1}' | tr ',' '\n'
}
man_source() { zcat "$root/usr/share/man/man1/$1.1.gz" | sed 's/\\-/-/g'; }
man_options() { man_source "$1" | sed -n '/^\.SH OPTIONS/,/^\.SH /p'; }
for page in tallyvane tallyvane-cli; do
    file="$root/usr/share/man/man1/$page.1.gz"
    expect "$page.1 renders without warnings" 0 '^NAME$' '' -- \
        env LC_ALL=C MANWIDTH=80 man --warnings -l "$file"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
        check "$page.1 has $section" grep -qx "$section" "$work/out"
    done
done
{
    "$cli" --help
    "$cli" convert --help
    "$cli" analyze --help
    "$cli" visits --help
    "$cli" overview --help
    "$cli" report --help
} >"$work/cli-help.txt"
for option in $(help_options <"$work/cli-help.txt" | sort -u); do
    check "tallyvane-cli.1 explains $option" grep -qE -- "(^|[ \"(])$option([ ,\"]|$)" \
        <(man_options tallyvane-cli)
done
for option in $("$root/usr/bin/tallyvane" --help | help_options | sort -u); do
    check "tallyvane.1 explains $option" grep -qE -- "(^|[ \"(])$option([ ,\"]|$)" \
        <(man_options tallyvane)
done
for status in 0 1 2; do
    check "tallyvane-cli.1 gives exit status $status" \
        grep -qx ".B $status" <(man_source tallyvane-cli | sed -n '/^.SH EXIT STATUS/,/^.SH /p')
done

# Completion, as bash runs it after Tab: WORDS... ends with the word being completed; the
# answers come back one a line, sorted.
completions() {
    (cd "$work/files" && bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        shift
        read -r _ _ function _ < <(complete -p tallyvane-cli)
        COMP_WORDS=(tallyvane-cli "$@")
        COMP_CWORD=$#
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        "$function" tallyvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$root/usr/share/bash-completion/completions/tallyvane-cli" "$@") | sort
}
subcommands=$(awk '/^Subcommands:/ {listed = 1; next} listed && NF {print $1}' \
    <("$cli" --help) | sort)
check "completes the commands" diff <(echo "$subcommands") <(completions '')
check "completes the program's options" \
    diff <("$cli" --help | help_options | sort) <(completions -)
for command in $subcommands; do
    check "completes the options of $command" \
        diff <({ "$cli" "$command" --help | help_options; echo --; } | sort) \
        <(completions "$command" -)
done
check "completes the --format values" \
    diff <("$cli" analyze --help | grep -oE -- '--format [A-Z]+:\{[a-z,]+\}' | sed 's/.*{//; s/}//' |
        tr ',' '\n' | sort) <(completions analyze --format '')
check "completes the --sort columns" \
    diff <(printf '%s\n' bytes first host pages visits) <(completions analyze --sort '')
touch "$work/files/-dash.log"
check "completes file names" diff <(echo visitors.xml) <(completions analyze --format json vis)
check "completes a file name that starts with '-' after --" \
    diff <(printf '%s\n' -dash.log) <(completions convert -- -d)

# lintian: no error; its warnings are listed in the output.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
check "lintian finds no error" test $? -eq 0
cat "$work/lintian.log"

summary
