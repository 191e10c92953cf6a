#!/usr/bin/env python3
"""Writes the Flash-style runtime's message table from its text source
tools/constants/fl_messages.txt:

    src/flcore/fl_error_messages.h       the 625 constants' declarations
    src/flcore/fl_error_messages.cpp     their definitions, in ascending id order
    src/flcore/fl_error_message_list.h   every constant by address, for tools and tests

    python3 tools/constants/fl_messages.py          # write
    python3 tools/constants/fl_messages.py --check  # fail when stale

The source holds one "id<TAB>text" line per entry ("\\n" stands for a line
feed; lines starting with "#" are comments). A source that breaks a rule of
the table (its blocks of numbers, the fixed rows, the shape of the texts, the
placeholder families and their counts, the texts that repeat) is refused with
the offending id, and nothing is written.
"""
import re
import sys

import derive

SOURCE = "tools/constants/fl_messages.txt"
HEADER = "src/flcore/fl_error_messages.h"
DEFINITIONS = "src/flcore/fl_error_messages.cpp"
LIST_HEADER = "src/flcore/fl_error_message_list.h"

# (first, last, absent numbers): every number of a block but the absent ones
# has an entry; no number outside the blocks has one.
BLOCKS = [
    (1000, 1116, {1016, 1022, 1036, 1048, 1062, 1074, 1081, 1099, 1105, 1106}),
    (1500, 1510, set()),
    (2000, 2205, {2004, 2006, 2008, 2012, 2016, 2030, 2040, 2043, 2045, 2050, 2058, 2064, 2072, 2076, 2080, 2081,
                  2085, *range(2088, 2094), *range(2104, 2108), 2117, 2120, 2128, 2135, 2173, 2197, 2198, 2199}),
    (2500, 2502, set()),
    (3000, 3016, set()),
    (3100, 3143, {3142}),
    (3200, 3230, set()),
    (3300, 3368, set()),
    (3400, 3402, set()),
    (3500, 3503, set()),
    (3600, 3766, {3733, 3734}),
    (10001, 10001, set()),
]
ENTRY_COUNT = 625

QUOTED = {
    1001: "メソッド %m は実装されていません。",
    1034: "強制型変換に失敗しました：%a を %t に変換できません。",
    1065: "変数 %n は定義されていません。",
    1500: "ファイル %S を開く際にエラーが発生しました。",
    1505: "ストリングインデックス %d は範囲外です。%d ～ %d の範囲である必要があります。",
    2101: "URLVariables.decode() に渡される文字列は、名前 / 値のペアを含む、URL エンコーディングされたクエリ文字列でなければ"
          "なりません。",
    3220: "現在のセキュリティコンテキスト「 %2」では操作「 %1」を実行できません。",
    10001: "ロードが完了するまで再ロードを要求できません。",
}

MIN_BYTES, MAX_BYTES = 16, 330
LINE_FEED_ID = 3614
DUPLICATE_PAIRS = {(2047, 2193), (3307, 3320), (3323, 3325), (3334, 3336), (3637, 3644)}

LETTER_CODES = "dmntaosSwf"
NUMBERED_BLOCKS = {2000, 3100, 3200, 3400, 3500, 3600}
NUMBERED_OUTSIDE_BLOCKS = {1061}
LETTER_BLOCKS = {1000, 1500}
FAMILY_COUNTS = {"numbered": 159, "lettered": 68, "plain": 398}
# How many texts use each letter code.
LETTER_CODE_TEXTS = {"d": 25, "m": 11, "n": 16, "t": 18, "a": 1, "o": 1, "s": 4, "S": 7, "w": 2, "f": 1}
HIGHEST_NUMBER = 8
HIGHEST_NUMBER_ID = 3723
# Texts that use "%1" and "%3" but not "%2", and how many there are.
SKIPPED_TWO_IDS = {3623, 3740, 3741, 3742, 3743, 3744}
SKIPPED_TWO_TEXTS = 10
# Placeholders each of these texts holds, in the order of the text, where
# the order or the repetition is what matters.
PLACEHOLDERS = {
    1005: ["%f"], 1050: ["%o"], 1055: ["%S"], 1058: ["%t", "%t"], 1068: ["%t", "%t"], 1083: ["%w", "%S"],
    1084: ["%w"], 1085: ["%S"], 1098: ["%S"], 1104: ["%S", "%S"], 1501: ["%S"], 3725: ["%2"],
    3683: ["%1", "%1"], 3766: ["%1", "%1"],
}
# Texts whose first placeholders come in this order.
ORDER = {3220: ["%2", "%1"], 3749: ["%2", "%1"]}
# The size written with one value twice.
SUBSTRINGS = {3683: "%1 x %1", 3766: "%1x %1"}

PLACEHOLDER = re.compile(r"%(.?)")


class SourceError(Exception):
    """A rule the source breaks, with the id it breaks it at."""

    def __init__(self, entry_id, reason):
        super().__init__(f"{entry_id}: {reason}")
        self.entry_id = entry_id


def block_of(entry_id):
    for first, last, absent in BLOCKS:
        if first <= entry_id <= last:
            return first if entry_id not in absent else None
    return None


def placeholders(entry_id, text):
    """The text's placeholders in order ("%1", "%t"); refuses any other use of "%"."""
    found = []
    for match in PLACEHOLDER.finditer(text):
        code = match.group(1)
        if not (code in LETTER_CODES and code) and not ("1" <= code <= str(HIGHEST_NUMBER)):
            raise SourceError(entry_id, f"a percent sign that is no placeholder: {match.group(0)!r}")
        found.append(match.group(0))
    return found


def family(entry_id, marks):
    numbered = any(m[1].isdigit() for m in marks)
    lettered = any(not m[1].isdigit() for m in marks)
    if numbered and lettered:
        raise SourceError(entry_id, "mixes numbered placeholders and letter codes")
    return "numbered" if numbered else "lettered" if lettered else "plain"


def check_text(entry_id, text):
    size = len(text.encode())
    if not MIN_BYTES <= size <= MAX_BYTES:
        raise SourceError(entry_id, f"text of {size} bytes ({MIN_BYTES} to {MAX_BYTES})")
    if text.endswith(("\n", "\r")):
        raise SourceError(entry_id, "text ends with a line break")
    feeds = text.count("\n")
    if feeds != (1 if entry_id == LINE_FEED_ID else 0):
        raise SourceError(entry_id, f"{feeds} line feeds (only {LINE_FEED_ID} holds one)")
    if any(ord(c) < 0x20 and c != "\n" for c in text):
        raise SourceError(entry_id, "control character in the text")
    kind = family(entry_id, placeholders(entry_id, text))
    block = block_of(entry_id)
    if kind == "numbered" and block not in NUMBERED_BLOCKS and entry_id not in NUMBERED_OUTSIDE_BLOCKS:
        raise SourceError(entry_id, "numbered placeholders outside their blocks")
    if kind == "lettered" and (block not in LETTER_BLOCKS or entry_id in NUMBERED_OUTSIDE_BLOCKS):
        raise SourceError(entry_id, "letter codes outside their blocks")


def parse_line(number, line):
    entry, tab, text = line.partition("\t")
    if not tab or not entry.isdigit():
        raise SourceError(f"line {number}", "not an id<TAB>text line")
    entry_id = int(entry)
    if "\\" in text.replace("\\n", ""):
        raise SourceError(entry_id, "a backslash other than \\n")
    return entry_id, text.replace("\\n", "\n")


def read_source(path):
    """The entries of a text source, {id: text}, after the checks of single lines."""
    entries = {}
    try:
        lines = path.read_bytes().decode("utf-8").split("\n")
    except UnicodeDecodeError as error:
        raise SourceError(path.name, f"not UTF-8 ({error.reason} at byte {error.start})") from error
    for number, line in enumerate(lines, 1):
        if not line or line.startswith("#"):
            continue
        entry_id, text = parse_line(number, line)
        if entry_id in entries:
            raise SourceError(entry_id, "id occurs twice")
        if block_of(entry_id) is None:
            raise SourceError(entry_id, "no entry may have this id")
        check_text(entry_id, text)
        entries[entry_id] = text
    return entries


def check_table(entries):
    """The rules over the whole table."""
    for entry_id, text in QUOTED.items():
        if entry_id not in entries:
            raise SourceError(entry_id, "fixed row missing")
        if entries[entry_id] != text:
            raise SourceError(entry_id, "fixed row differs from its text")
    for first, last, absent in BLOCKS:
        for entry_id in range(first, last + 1):
            if entry_id not in absent and entry_id not in entries:
                raise SourceError(entry_id, "entry missing")
    if len(entries) != ENTRY_COUNT:
        raise SourceError(max(entries), f"{len(entries)} entries, not {ENTRY_COUNT}")
    marks = {entry_id: placeholders(entry_id, text) for entry_id, text in entries.items()}
    check_placeholders(entries, marks)
    check_repeats(entries)


def check_placeholders(entries, marks):
    for entry_id, expected in PLACEHOLDERS.items():
        if marks[entry_id] != expected:
            raise SourceError(entry_id, f"placeholders {marks[entry_id]}, not {expected}")
    for entry_id, expected in ORDER.items():
        if marks[entry_id][: len(expected)] != expected:
            raise SourceError(entry_id, f"placeholders {marks[entry_id]} do not start with {expected}")
    for entry_id, part in SUBSTRINGS.items():
        if part not in entries[entry_id]:
            raise SourceError(entry_id, f"no {part!r} in the text")
    skipped = {i for i, m in marks.items() if "%1" in m and "%3" in m and "%2" not in m}
    for entry_id in sorted(SKIPPED_TWO_IDS - skipped):
        raise SourceError(entry_id, "does not use %1 and %3 without %2")
    if len(skipped) != SKIPPED_TWO_TEXTS:
        raise SourceError(max(skipped), f"{len(skipped)} texts use %1 and %3 without %2, not {SKIPPED_TWO_TEXTS}")
    highest = f"%{HIGHEST_NUMBER}"
    for entry_id, m in marks.items():
        if (highest in m) != (entry_id == HIGHEST_NUMBER_ID):
            raise SourceError(entry_id, f"{highest} belongs to {HIGHEST_NUMBER_ID} alone")
    kinds = {entry_id: family(entry_id, m) for entry_id, m in marks.items()}
    for entry_id in NUMBERED_OUTSIDE_BLOCKS:
        if kinds[entry_id] != "numbered":
            raise SourceError(entry_id, "needs numbered placeholders")
    for kind, expected in FAMILY_COUNTS.items():
        ids = [i for i, k in kinds.items() if k == kind]
        if len(ids) != expected:
            raise SourceError(max(ids, default=0), f"{len(ids)} {kind} texts, not {expected}")
    for code, expected in LETTER_CODE_TEXTS.items():
        ids = [i for i, m in marks.items() if f"%{code}" in m]
        if len(ids) != expected:
            raise SourceError(max(ids, default=0), f"{len(ids)} texts use %{code}, not {expected}")


def check_repeats(entries):
    first_with = {}
    for entry_id in sorted(entries):
        earlier = first_with.setdefault(entries[entry_id], entry_id)
        if earlier != entry_id and (earlier, entry_id) not in DUPLICATE_PAIRS:
            raise SourceError(entry_id, f"same text as {earlier}")
    for a, b in sorted(DUPLICATE_PAIRS):
        if entries[a] != entries[b]:
            raise SourceError(b, f"text differs from {a}")


def load(path):
    """The checked table of a text source, {id: text} in ascending id order."""
    entries = read_source(path)
    check_table(entries)
    return dict(sorted(entries.items()))


def cpp_literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def banner():
    return f"""// Generated by {derive.script_name(__file__)} from {SOURCE}; do not edit.
// Change the text source and run the script again."""


def render_header(entries):
    names = "\n".join(f"extern const fl_error_message fl_error_{entry_id};" for entry_id in entries)
    return f"""#pragma once
{banner()}
// clang-format off
#include "flcore/fl_error_message.h"

namespace dravel::flcore {{

{names}

}} // namespace dravel::flcore
// clang-format on
"""


def render_definitions(entries):
    rows = "\n".join(f"const fl_error_message fl_error_{entry_id}{{{entry_id}, {cpp_literal(text)}}};"
                     for entry_id, text in entries.items())
    return f"""{banner()}
// One translation unit in ascending id order: static initialisation builds
// 1000 first and 10001 last, and exit releases them the other way round.
// clang-format off
#include "flcore/fl_error_messages.h"

namespace dravel::flcore {{

{rows}

}} // namespace dravel::flcore
// clang-format on
"""


def render_list(entries):
    rows = "\n".join(f"    &fl_error_{entry_id}," for entry_id in entries)
    return f"""#pragma once
{banner()}
// Every entry by address in ascending id order, for the tools and tests
// that walk the table; the runtime names the constant it raises instead.
// clang-format off
#include <array>

#include "flcore/fl_error_messages.h"

namespace dravel::flcore {{

inline constexpr std::array<const fl_error_message*, {len(entries)}> kFlErrorMessageList = {{
{rows}
}};

}} // namespace dravel::flcore
// clang-format on
"""


def main(argv):
    check = argv == ["--check"]
    if argv and not check:
        sys.exit("usage: fl_messages.py [--check]")
    try:
        entries = load(derive.ROOT / SOURCE)
    except SourceError as error:
        sys.exit(f"{SOURCE}: {error}")
    outputs = {HEADER: render_header(entries), DEFINITIONS: render_definitions(entries),
               LIST_HEADER: render_list(entries)}
    stale = [path for path, text in outputs.items()
             if not (derive.ROOT / path).exists() or (derive.ROOT / path).read_text() != text]
    if check:
        if stale:
            sys.exit(f"{', '.join(stale)} stale: run python3 tools/constants/fl_messages.py")
        return
    for path in stale:
        derive.write_source(path, outputs[path])


if __name__ == "__main__":
    main(sys.argv[1:])
