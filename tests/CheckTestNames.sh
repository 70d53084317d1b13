#!/usr/bin/env bash
# Every ctest name must stay the same from build to build and stand for one test only, so that
# runs can be filtered, compared and timed by name. gtest's default for a parameterised row
# prints the value, which for a struct is a dump of its bytes, pointers included; a row without
# a name generator is only numbered, and its number moves when the table changes.
set -euo pipefail
ctest_command=$1
build_dir=$2

names=$("$ctest_command" --test-dir "$build_dir" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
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
