#!/usr/bin/env python3
"""Writes the malformed inputs of the KAG configuration harnesses:
tests/fixtures/malformed/kag_config/ (read as "KAGConfig.json"),
tests/fixtures/malformed/kag_color_config/ (read as "KAGColorConfig.json")
tests/fixtures/malformed/kag_script/ (compiled as a .ks script) and
tests/fixtures/malformed/shrine_tables/ (read as both shrine data texts).
Each input is the whole file. Usage: make_malformed_fixtures.py"""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MALFORMED = os.path.join(ROOT, "tests", "fixtures", "malformed")

# Deeper than the JSON reader's nesting limit (2048).
TOO_DEEP = 5000
# Long enough to show a walk over every element, short enough for the tree.
HUGE = 4000


def write(folder, name, data):
    path = os.path.join(MALFORMED, folder)
    os.makedirs(path, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(path, name), "wb") as out:
        out.write(data)


def kag_config():
    write("kag_config", "empty", b"")
    write("kag_config", "not_json", 'scenario_prologue = ["prologue-01"]\n')
    write("kag_config", "cut_inside_string", '{"scenario_prologue": ["prolo')
    write("kag_config", "root_array", '[{"scenario_prologue": ["prologue-01"]}]')
    write("kag_config", "root_string", '"KAGConfig"')
    # Every key with a type other than its own.
    write("kag_config", "members_of_other_types",
          '{"scenario_prologue": {"a": "prologue-01"}, "scenario_brummel": "brum_h01",'
          ' "scenario_last_episode": ["last"], "talvek_skill": [1, {"skills": "Parry"}, {}, [["x"]]],'
          ' "talvek_specials": {"0": ["x"]}, "voicekey": ["hes"], "rule": {"RULE_RUN": 5},'
          ' "charactors": [1, null, true, {"a": "b"}], "fgDist": 3, "brummel": null}')
    # Fewer than 44 hint-corner entries, some of them no strings.
    write("kag_config", "short_brummel_list",
          '{"scenario_brummel": ["a", "b", "c", "d", "", 7, null, "brum"]}')
    write("kag_config", "huge_array",
          '{"scenario_brummel": [' + ", ".join('"b%d"' % i for i in range(HUGE)) + '],'
          ' "charactors": [' + ", ".join(str(i) for i in range(HUGE)) + ']}')
    write("kag_config", "invalid_utf8", b'{"charactors": ["hes", "\xff\xfe\xc3"], "voicekey": {"\xc0\xaf": "v"}}')
    write("kag_config", "nul_inside", b'{"charactors": ["he\x00s"]}')
    write("kag_config", "escaped_nul", '{"charactors": ["he\\u0000s"], "scenario_last_episode": "\\u0000"}')
    write("kag_config", "deep_nesting", '{"talvek_skill": ' + "[" * TOO_DEEP + "]" * TOO_DEEP + "}")
    write("kag_config", "deep_first_member",
          '{"talvek_skill": [{"skills": ' + '[' * 1000 + ']' * 1000 + '}]}')
    write("kag_config", "duplicate_keys",
          '{"scenario_kestle": ["kestle-01"], "scenario_kestle": ["kestle-02"], "charactors": []}')


def kag_color_config():
    write("kag_color_config", "empty", b"")
    write("kag_color_config", "not_json", "conditions: i: night\n")
    write("kag_color_config", "cut_inside_record", '{"conditions": {"i": {"night": [0.5, 0.5,')
    write("kag_color_config", "root_array", '[{"conditions": {"i": {"night": [0, 0, 0, 1, 2, 3, 4, 1]}}}]')
    write("kag_color_config", "conditions_not_object", '{"conditions": ["i", "o"]}')
    write("kag_color_config", "tables_of_other_types", '{"conditions": {"i": ["night"], "o": "dusk"}}')
    write("kag_color_config", "short_and_mistyped_records",
          '{"conditions": {"i": {"a": [], "b": [1], "c": ["1", true, null, {}, [], 5, 6.5, false],'
          ' "d": 42, "e": null, "f": {"0": 1}}, "o": {"sepia": [9, 9, 9, 9, 9, 9, 9, 0]}}}')
    write("kag_color_config", "out_of_range_numbers",
          '{"conditions": {"i": {"big": [1e308, -1e308, 1e-320, 9223372036854775807, -9223372036854775808,'
          ' 4294967296, 1e300, -2147483649, 0, 0, 0, 0, 0, 0, 1e30, -1e30, 2147483648, -0.9]}}}')
    write("kag_color_config", "huge_record",
          '{"conditions": {"o": {"long": [' + ", ".join(str(i) for i in range(HUGE)) + ']}}}')
    write("kag_color_config", "many_keys",
          '{"conditions": {"i": {' + ", ".join('"k%d": [0, 0, 0, %d]' % (i, i) for i in range(2000)) + '}}}')
    write("kag_color_config", "invalid_utf8_key", b'{"conditions": {"i": {"\xff-(": [1], "ok": [2]}}}')
    write("kag_color_config", "deep_nesting",
          '{"conditions": {"i": {"night": ' + "[" * TOO_DEEP + "]" * TOO_DEEP + "}}}")
    write("kag_color_config", "keys_with_brackets",
          '{"conditions": {"i": {"a)b": [0, 0, 0, 1], "": [0, 0, 0, 2], "-(": [0, 0, 0, 3]}}}')


def kag_script():
    write("kag_script", "unterminated_quote", '*page0\n@ld storage="chr a\ntext[font face="x]y\n')
    write("kag_script", "token_5000_bytes",
          "@" + "t" * 5000 + " k=1\n@x " + "k" * 5000 + "=" + "v" * 5000 + ' q="' + "w" * 5000 + '"\n*'
          + "l" * 5000 + "|title\n" + "r" * 5000 + "[" + "b" * 5000 + "]\n")
    write("kag_script", "blocks_without_end", "@macro name=m\n[p]%s%n\n@iscript\n@endmacro x\n@iscript\nf();\n")
    write("kag_script", "double_brackets", "[[r]]\n[[\n[\n]]text[\n@r\n")
    write("kag_script", "nul_bytes", b"@ld pos=c\n\x00@gone\n*page1\n")
    write("kag_script", "cr_only_line_ends", "*page0\r@r\rtext[r]\r\r@p\r")
    write("kag_script", "invalid_utf8", b"\xff\xfe[r \xc0=\xaf]\n@\xe3\x81 \x80=\x81\n*\xf8|\n;\xc3\n")
    # One text line of 2 MB with inline tags on it.
    write("kag_script", "line_2mb", ("\u3042" * 100 + "[r]") * (2 * 1024 * 1024 // 303) + "\n")


def shrine_tables():
    write("shrine_tables", "no_tab", "1 0 10 slip\n2 0 20 slip\n")
    write("shrine_tables", "cr_only_ends", "1\t0\t10\tslip\r2\t0\t20\tslip\r\t3\t大吉\r")
    write("shrine_tables", "empty_fields", "\t" * 10000 + "\n" + "\t\t\n")
    write("shrine_tables", "invalid_utf8", b"1\t0\t\xff\xfe\t\xc3\n\xe7\xa5\t1\t\x80\x80\r\n")
    write("shrine_tables", "nul_bytes", b"1\t0\x00\t10\t\x00slip\n\x00\t1\t\x00\n")
    write("shrine_tables", "one_megabyte_line", "1\t0\t10\t" + "x" * (1 << 20) + "\r\n")
    write("shrine_tables", "value_abc", "1\t0\tabc\tslip\n朝\tabc\t大吉\n")
    write("shrine_tables", "group_minus_one", "1\t-1\t10\tslip\textra\r\n")


if __name__ == "__main__":
    kag_config()
    kag_color_config()
    kag_script()
    shrine_tables()
