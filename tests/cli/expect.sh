# Shared by the command-line tests: run a command and hold its status and output against what is
# expected, counting what passed and failed. The sourcing script sets work (a scratch folder).
passed=0
failed=0

# expect_by MATCHER NAME STATUS STDOUT STDERR -- COMMAND...: MATCHER FILE EXPECTED tells whether an
# output is right.
expect_by() {
    local matcher=$1 name=$2 status=$3 out=$4 err=$5
    shift 6
    "$@" >"$work/out" 2>"$work/err" </dev/null
    local actual=$?
    if [ "$actual" -eq "$status" ] && "$matcher" "$work/out" "$out" && "$matcher" "$work/err" "$err"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $name (exit $actual, expected $status)"
        sed 's/^/  stdout: /' "$work/out" | head -8 | cat -A
        sed 's/^/  stderr: /' "$work/err" | head -8 | cat -A
    fi
}

# matches FILE PATTERN: an empty pattern takes anything, "EMPTY" an empty file.
matches() {
    case $2 in
    "") true ;;
    EMPTY) [ ! -s "$1" ] ;;
    *) grep -qE -- "$2" "$1" ;;
    esac
}

# expect NAME STATUS STDOUT_PATTERN STDERR_PATTERN -- COMMAND...
expect() { expect_by matches "$@"; }

check() { # NAME CONDITION...
    local name=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}

# The closing line and the status of the whole test.
summary() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}
