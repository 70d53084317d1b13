#!/usr/bin/env bash
# Every ctest name must stay the same from build to build and stand for one test only, so that
# runs can be filtered, compared and timed by name. gtest's default for a parameterised row
# prints the value, which for a struct is a dump of its bytes, pointers included; a row without
# a name generator is only numbered, and its number moves when the table changes.
set -euo pipefail
ctest_command=$1
build_dir=$(cd "$2" && pwd)

# ctest writes its log (Testing/Temporary/LastTest.log) into the folder it runs on, even when it
# only lists, and this check runs while the suite runs in build_dir: listing there would empty
# the log that is keeping the output of the suite's tests. A folder of our own, whose only test
# file names build_dir, lists the same tests and takes the listing's log.
listing=$(mktemp -d)
trap 'rm -rf "$listing"' EXIT
printf 'subdirs("%s")\n' "$build_dir" >"$listing/CTestTestfile.cmake"
names=$("$ctest_command" --test-dir "$listing" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
# Registered a few shards per program (a whole run's fast form), ctest names the programs only:
# the programs' own lists name the tests, as the discovered form would.
if grep -q '\.shard[0-9]*$' <<<"$names"; then
    programs=$(sed -n 's/\.shard[0-9]*$//p' <<<"$names" | sort -u)
    names=$(grep -v '\.shard[0-9]*$' <<<"$names" || true)
    for program in $programs; do
        names+=$'\n'$("$build_dir/tests/$program" --gtest_list_tests 2>/dev/null |
            awk '/^[^ ]/ { suite = $1; next } /^  / { print suite $1 }')
    done
fi
if [[ -z $names ]]; then
    echo "ctest listed no tests in $build_dir"
    exit 1
fi

status=0
report() {
    local found
    found=$(cat)
    if [[ -n $found ]]; then
        echo "$1:"
        sed 's/^/  /' <<<"$found"
        status=1
    fi
}
report "names carrying a printed parameter" < <(grep -E 'GetParam|TypeParam|<' <<<"$names")
report "rows numbered instead of named" < <(grep -E '/[0-9]+(\.|$)' <<<"$names")
report "names given to more than one test" < <(sort <<<"$names" | uniq -d)
exit $status
