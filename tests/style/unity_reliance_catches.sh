#!/usr/bin/env bash
# The unity-reliance check names a file that uses a test helper's or a
# `_local.h` house's name, or a project namespace, without including its header
# (also when a header it includes only befriends the name), and passes files
# that include the header directly or through another one. The planted tree is
# no git work tree: the check reads every file below it.
set -u
python=$1
check=$2
. "$(dirname "$0")/../tools/check.sh"
tree="$work/tree"
mkdir -p "$tree/tests/support" "$tree/src/x"
cat >"$tree/tests/support/Helper.h" <<'CPP'
#pragma once
namespace dravel::test {
struct PlantedHelper {
    int n = 0;
};
inline int plantedCount() { return 1; }
} // namespace dravel::test
CPP
printf '#pragma once\n#include "Helper.h"\n' >"$tree/tests/Wrapper.h"
printf '#include "Helper.h"\nint a() { return dravel::test::PlantedHelper{}.n; }\n' >"$tree/tests/a_test.cpp"
printf 'int b() { return dravel::test::plantedCount(); }\n' >"$tree/tests/b_test.cpp"
printf '#include "Wrapper.h"\nusing Helper = dravel::test::PlantedHelper;\n' >"$tree/tests/c_test.cpp"
printf '#include "x/Thing.h"\nusing Helper = dravel::test::PlantedHelper;\n' >"$tree/tests/d_test.cpp"
printf '#pragma once\nclass Thing {\n    friend struct PlantedHelper;\n};\n' >"$tree/src/x/Thing.h"
printf '#pragma once\nstruct ThingLocal {\n    int n;\n};\n' >"$tree/src/x/Thing_local.h"
printf '#pragma once\nnamespace mirel::app::planted {\ninline int one() { return 1; }\n}\n' >"$tree/src/x/Planted.h"
printf '#include "x/Planted.h"\nint e() { return mirel::app::planted::one(); }\n' >"$tree/src/x/e.cpp"
printf 'namespace mirel::app {\nint f() { return mirel::app::planted::one(); }\n}\n' >"$tree/src/x/f.cpp"
printf '#include "x/Thing_local.h"\nint thingA(ThingLocal& l) { return l.n; }\n' >"$tree/src/x/Thing_a.cpp"
printf '// ThingLocal: a comment names it, the code after uses it\nint thingB(ThingLocal& l) { return l.n; }\n' \
    >"$tree/src/x/Thing_b.cpp"

"$python" "$check" "$tree" >"$work/out" 2>&1
expect "uses without the header fail the check" 1 $?
for named in "tests/b_test.cpp:1: uses 'plantedCount'" "tests/d_test.cpp:2: uses 'PlantedHelper'" \
        "src/x/Thing_b.cpp:2: uses 'ThingLocal'" "src/x/f.cpp:2: uses 'planted'"; do
    grep -qF "$named" "$work/out" || fail "not named: $named in $(cat "$work/out")"
done
for clean in tests/a_test.cpp tests/c_test.cpp src/x/Thing_a.cpp src/x/e.cpp; do
    grep -qF "$clean" "$work/out" && fail "$clean includes the header but is named: $(cat "$work/out")"
done

rm "$tree/tests/b_test.cpp" "$tree/tests/d_test.cpp" "$tree/src/x/Thing_b.cpp" "$tree/src/x/f.cpp"
"$python" "$check" "$tree" >"$work/out" 2>&1
expect "a tree whose files include their helpers passes: $(cat "$work/out")" 0 $?
[ "$failures" -eq 0 ]
