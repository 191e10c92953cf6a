#!/usr/bin/env python3
"""Finds sources that build only inside a unity batch.

The CI builds compile in unity batches, where a file also sees whatever the
files before it in its batch included; a plain build (CMAKE_UNITY_BUILD=OFF,
which CONTRIBUTING asks to keep working) compiles each file alone. A second
full build only to catch that would cost CI most of its time, so this reads
the sources instead: for the names declared at namespace scope in the test
tree's headers (fixtures, access helpers, tests/support) and in the private
`<Class>_local.h` houses, every file that uses such a name must see, through
the project's own include graph, some file that declares it. The same holds
for the namespaces the project's headers open, where a name is spelled out
from one of the project's roots (`mirel::app::view::layoutnodes::findBelow`
needs a header that opens `layoutnodes`).

A name counts as declared by a file when it follows `struct`, `class`,
`union`, `enum`, `#define`, `using ... =`, or a type (a declaration of a
variable, a parameter, a function or a member of that name); a `friend`
declaration does not count, since it makes no name visible. A file that
declares the name itself is never faulted for it. Member access (`.name`,
`->name`) is not a use. Left out, as they would only guess: names of one
lower-case word (`size`, `state`: every class's and the system's too) and
names that files apart from the header's users declare as well (a test
double named like the game's class). A declaration ahead (`struct X;`)
satisfies the check, so a use that needs the complete type (a conversion to
its base) is still the compiler's to catch.

Usage: unity_reliance.py <source root> [file...]
With files, only those are checked (against the whole tree's names).
Exits 1 and names each file, line and name on a finding.
"""
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
# Where quoted and angled includes are looked up after the includer's own
# folder: the include directories the CMake files give the project's targets.
INCLUDE_ROOTS = [
    "src", "include", "tests/support", "tests/support/net", "tests/support/r2vel", "fuzz",
    "orlet/include", "purchase/include", "tvngui/include", "tvngui/src", "tvngui/src/webview/include",
    "hiscore/include", "tools", "tools/config_overrides", "tools/dvtool",
]

# Keywords after which a name is used, not declared (`const Fixture&`,
# `return helper(x)`, `public Base`); type keywords (`void helper(`) declare.
USE_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "case", "co_await", "co_return", "co_yield", "const", "consteval",
    "constexpr", "constinit", "decltype", "default", "delete", "do", "else", "explicit", "export", "extern",
    "friend", "goto", "if", "inline", "mutable", "new", "noexcept", "not", "operator", "or", "private",
    "protected", "public", "register", "return", "sizeof", "static", "static_assert", "switch", "template",
    "throw", "typeid", "virtual", "volatile", "while", "xor", "requires", "concept", "namespace", "using",
    "typedef", "struct", "class", "union", "enum", "final", "override",
}

NAMESPACE = re.compile(r"\bnamespace\s+((?:inline\s+)?\w+(?:\s*::\s*(?:inline\s+)?\w+)*)\s*\{")
TOKEN = re.compile(r"[A-Za-z_]\w*|::|->|&&|\|\||\S")
IDENT = re.compile(r"[A-Za-z_]\w*")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
# Comments, raw strings, strings and character literals; a literal becomes
# an empty string so that the tokens around it keep their places.
LITERALS = re.compile(
    r'//[^\n]*|/\*.*?\*/|\bR"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def strip(text):
    def blank(m):
        s = m.group(0)
        if s.startswith("//") or s.startswith("/*"):
            return " " + "\n" * s.count("\n")
        return '""' + "\n" * s.count("\n")

    return LITERALS.sub(blank, text)


PREPROCESSOR = re.compile(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", re.M)


def without_directives(text):
    return PREPROCESSOR.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def tokens(text):
    """Tokens with their lines."""
    words = []
    lines = []
    for number, line in enumerate(text.split("\n"), 1):
        found = TOKEN.findall(line)
        if found:
            words += found
            lines += [number] * len(found)
    return list(zip(words, lines))


def is_candidate_header(path):
    if not path.endswith((".h", ".hpp")):
        return False
    return path.startswith(("tests/", "fuzz/")) or os.path.basename(path).rsplit(".", 1)[0].endswith("_local")


def skip_template_head(stmt):
    """The statement after its leading template <...> heads."""
    i = 0
    while i < len(stmt) and stmt[i] == "template":
        i += 1
        depth = 0
        while i < len(stmt):
            t = stmt[i]
            if t == "<":
                depth += 1
            elif t == ">":
                depth -= 1
                if depth == 0:
                    i += 1
                    break
            i += 1
    return stmt[i:]


def namespace_scope_names(toks):
    """The names a header declares at namespace scope: types, aliases,
    functions, variables and macros."""
    names = set()
    stack = []  # True for a namespace's (or extern "C") brace
    stmt = []

    def at_namespace():
        return all(stack)

    def declare(stmt, body):
        s = skip_template_head(stmt)
        if not s or s[0] in ("friend", "namespace", "static_assert", "using") and not (
                s[0] == "using" and len(s) > 2 and s[2] == "="):
            return
        if s[0] == "using":
            names.add(s[1])
            return
        if s[0] == "typedef":
            idents = [t for t in s if IDENT.fullmatch(t)]
            if idents:
                names.add(idents[-1])
            return
        for k, t in enumerate(s):
            if t in ("struct", "class", "union", "enum") and (k == 0 or s[k - 1] in ("export",)):
                rest = [x for x in s[k + 1:] if x not in ("class", "struct")]
                if rest and IDENT.fullmatch(rest[0]) and "(" not in s:
                    # `struct X;` only points at a home elsewhere.
                    if body or len(rest) > 1:
                        names.add(rest[0])
                    return
                break
        if s[0] in ("struct", "class", "union", "enum") and "(" not in s:
            return
        # A function: the name before the first parenthesis, after a type.
        p = s.index("(") if "(" in s else -1
        if p >= 2 and "=" not in s[:p]:
            name = s[p - 1]
            if IDENT.fullmatch(name) and s[p - 2] not in ("::", "operator", "~") and name not in USE_KEYWORDS \
                    and not name.isupper():  # a macro's call
                names.add(name)
            return
        # A variable: the name before its initializer or its array bound.
        for k, t in enumerate(s):
            if t in ("=", "[", "{") and k >= 2:
                name = s[k - 1]
                if IDENT.fullmatch(name) and name not in USE_KEYWORDS and s[k - 2] != "::":
                    names.add(name)
                return

    for t, _ in toks:
        if t == "{":
            kind = bool(stmt) and (stmt[0] == "namespace" or stmt[:2] == ["inline", "namespace"]
                                   or stmt[:2] == ["extern", '"']) and "=" not in stmt
            if at_namespace() and not kind:
                declare(stmt, True)
            stack.append(kind)
            stmt = []
        elif t == "}":
            if stack:
                stack.pop()
            stmt = []
        elif t == ";":
            if at_namespace():
                declare(stmt, False)
            stmt = []
        else:
            stmt.append(t)
    return names


def enumerator_positions(toks):
    """Where the enumerators of the file's enums stand."""
    out = set()
    n = len(toks)
    for i, (t, _) in enumerate(toks):
        if t != "enum":
            continue
        j = i + 1
        while j < n and toks[j][0] not in ("{", ";", "(", ")"):
            j += 1
        if j >= n or toks[j][0] != "{":
            continue
        depth = 0
        expect = True
        for k in range(j + 1, n):
            u = toks[k][0]
            if u in ("(", "[", "{", "<"):
                depth += 1
            elif u in (")", "]", ">"):
                depth -= 1
            elif u == "}":
                if depth == 0:
                    break
                depth -= 1
            elif u == "," and depth == 0:
                expect = True
                continue
            elif expect and depth == 0 and IDENT.fullmatch(u):
                out.add(k)
            expect = False
    return out


def qualifier(toks, i):
    """The first name of the qualifier before toks[i] (`std` in
    `std::chrono::N`; "::" for a global one, "" for none) and the token
    before the whole qualified name."""
    head = ""
    j = i - 1
    while j >= 0 and toks[j][0] == "::":
        if j >= 1 and IDENT.fullmatch(toks[j - 1][0]):
            head = toks[j - 1][0]
            j -= 2
        else:
            return "::", toks[j - 1][0] if j >= 1 else ""
    return head, toks[j][0] if j >= 0 else ""


# Qualifiers that name the system's and the test framework's names, never
# the project's: `::testing::TempDir()` is not the test helper `TempDir`.
OUTSIDE_NAMESPACES = {"::", "std", "testing", "boost"}
# The project's top namespaces (CONTRIBUTING, Names).
PROJECT_NAMESPACES = {"dravel", "mirel", "orlet", "purchase", "tvn", "hiscore"}


def declared_in(toks, wanted, namespaces):
    """The wanted names this file declares at any scope, those it only
    declares ahead (`struct X;`), and its uses of wanted names it does not
    declare: {name: first line}. A name of `namespaces` is only used as a
    qualifier (`layoutnodes::findBelow`)."""
    declared = set()
    forward = set()
    uses = {}
    n = len(toks)
    enumerators = None
    for i, (t, line) in enumerate(toks):
        if t not in wanted:
            continue
        p = toks[i - 1][0] if i > 0 else ""
        p2 = toks[i - 2][0] if i > 1 else ""
        nxt = toks[i + 1][0] if i + 1 < n else ""
        if p in (".", "->"):
            continue
        head, before = qualifier(toks, i)
        # `namespace a::b::N {` and `namespace N = ...` declare N;
        # `using namespace a::N;` uses it.
        if p == "namespace" or (p == "::" and before == "namespace"):
            opener = i - 1
            while opener >= 0 and toks[opener][0] != "namespace":
                opener -= 1
            if opener >= 1 and toks[opener - 1][0] == "using":
                if t not in namespaces or head in PROJECT_NAMESPACES:
                    uses.setdefault(t, line)
            else:
                declared.add(t)
            continue
        if p in ("struct", "class", "union", "enum"):
            if p2 == "friend":
                pass
            elif nxt == ";":
                forward.add(t)
            else:
                declared.add(t)
            continue
        if p == "using" and nxt == "=":
            declared.add(t)
            continue
        if p == "define" and p2 == "#":
            declared.add(t)
            continue
        if nxt in ("(", ";", "=", "{", "[", ",", ")", ":"):
            typeish = (IDENT.fullmatch(p) and p not in USE_KEYWORDS) or p == ">" or (
                p in ("*", "&") and (IDENT.fullmatch(p2) and p2 not in USE_KEYWORDS or p2 == ">"))
            if typeish:
                declared.add(t)
                continue
        if enumerators is None:
            enumerators = enumerator_positions(toks)
        if i in enumerators:
            declared.add(t)
            continue
        # A test's suite name is no type.
        if p == "(" and p2 in ("TEST", "TYPED_TEST_SUITE_P"):
            continue
        if p == "::" and head in OUTSIDE_NAMESPACES:
            continue
        # The library namespaces share their names with the project's
        # (`frame`, `json`, `detail`): a namespace is checked where a name
        # is spelled out from one of the project's own roots.
        if t in namespaces and (nxt != "::" or head not in PROJECT_NAMESPACES):
            continue
        uses.setdefault(t, line)
    for name in declared | forward:
        uses.pop(name, None)
    return declared, forward - declared, uses


def source_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
        files = [f for f in out.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
    if not files:  # not a git work tree: every file below the root
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
            files += [os.path.relpath(os.path.join(top, f), root) for f in names]
    return sorted(f for f in files if f.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, f)))


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-3], file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    files = source_files(root)
    known = set(files)

    raw = {}
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as fh:
            raw[f] = fh.read()

    def resolve(includer, kind, name):
        if kind == '"':
            local = os.path.normpath(os.path.join(os.path.dirname(includer), name))
            if local in known:
                return local
        for r in INCLUDE_ROOTS:
            path = os.path.normpath(os.path.join(r, name))
            if path in known:
                return path
        return None

    includes = {}
    for f, text in raw.items():
        found = []
        for m in INCLUDE.finditer(text):
            target = resolve(f, m.group(1), m.group(2).strip())
            if target:
                found.append(target)
        includes[f] = found

    stripped = {f: strip(t) for f, t in raw.items()}
    candidates = {}
    for f in files:
        if is_candidate_header(f):
            for name in namespace_scope_names(tokens(without_directives(stripped[f]))):
                candidates.setdefault(name, []).append(f)
            for m in re.finditer(r"^[ \t]*#[ \t]*define[ \t]+([A-Za-z_]\w*)", stripped[f], re.M):
                candidates.setdefault(m.group(1), []).append(f)
    # A name of one lower-case word (`size`, `listen`, `state`) is every
    # class's and the system's too: a use of it says nothing of where from.
    for name in [n for n in candidates if re.fullmatch(r"[a-z][a-z0-9]*", n)]:
        del candidates[name]
    # The project's namespaces, by the headers that open them: a file that
    # qualifies a name with one (`view::layoutnodes::findBelow`) sees one of
    # them, or the name came in with the batch.
    namespaces = set()
    for f in files:
        if f.endswith((".h", ".hpp")):
            for m in NAMESPACE.finditer(stripped[f]):
                for name in re.split(r"\s*::\s*", m.group(1).strip()):
                    name = name.split()[-1]
                    if name not in OUTSIDE_NAMESPACES:
                        namespaces.add(name)
                        if f not in candidates.get(name, ()):
                            candidates.setdefault(name, []).append(f)
    wanted = set(candidates)

    declarers = {}  # name -> files declaring it at any scope
    forward_declarers = {}  # name -> files declaring it only ahead
    uses = {}
    for f in files:
        text = stripped[f]
        if wanted.isdisjoint(IDENT.findall(text)):
            continue
        declared, forward, used = declared_in(tokens(text), wanted, namespaces)
        for name in declared:
            declarers.setdefault(name, set()).add(f)
        for name in forward:
            forward_declarers.setdefault(name, set()).add(f)
        if used:
            uses[f] = used

    closures = {}

    def closure(f):
        if f in closures:
            return closures[f]
        seen = {f}
        todo = [f]
        while todo:
            for g in includes[todo.pop()]:
                if g not in seen:
                    seen.add(g)
                    todo.append(g)
        closures[f] = seen
        return seen

    # A name that files apart from the header's own users declare too (the
    # test double `GameData` beside the game's class) is ambiguous by its
    # spelling alone; it is left out. A declaration ahead (`struct X;`)
    # names the same thing and leaves it in.
    for name in sorted(wanted - namespaces):
        homes = set(candidates[name])
        for f in declarers.get(name, ()):
            if f not in homes and homes.isdisjoint(closure(f)):
                wanted.discard(name)
                break

    checked = set(os.path.relpath(os.path.abspath(p), root) for p in sys.argv[2:]) or set(files)
    findings = []
    for f in sorted(uses):
        if f not in checked:
            continue
        for name, line in sorted(uses[f].items(), key=lambda kv: kv[1]):
            seen = declarers.get(name, set()) | forward_declarers.get(name, set())
            if name in wanted and seen.isdisjoint(closure(f)):
                where = ", ".join(sorted(set(candidates[name])))
                findings.append(f"{f}:{line}: uses '{name}' but includes no header declaring it ({where})")
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} use(s) that compile only inside a unity batch: include the declaring header")
        return 1
    print(f"{len(checked)} files checked against {len(wanted)} names of test helpers, _local.h houses and namespaces")
    return 0


if __name__ == "__main__":
    sys.exit(main())
