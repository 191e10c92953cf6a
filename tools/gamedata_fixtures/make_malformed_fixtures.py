#!/usr/bin/env python3
"""Writes the malformed inputs of the game-data JSON harness into
tests/fixtures/malformed/game_data_json/. Each input is one save-data section
as the save manager hands it back: the system progress
("sys_system_json_cmn"), the user settings ("sys_config_json_cmn"), the play
context ("ctx_json_root_cmn", which holds the reading history as a string in
"fg"), the autosave settings ("sys_config_json_zym"), the companion record
("sys_system_json_zym") or the companion context ("ctx_json_root_zym"), or a
play-state snapshot (both contexts as JSON texts inside JSON strings); the
harness feeds every input to all of their readers.
Usage: make_malformed_fixtures.py"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = os.path.join(ROOT, "tests", "fixtures", "malformed", "game_data_json")

# Deeper than the JSON reader's nesting limit (2048), and a depth within it.
TOO_DEEP = 5000
DEEP = 1000
# More elements than any array of the records holds.
LONG = 100


def write(name, data):
    os.makedirs(FOLDER, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(FOLDER, name), "wb") as out:
        out.write(data)


def dump(value):
    return json.dumps(value, ensure_ascii=False)


def history(entries):
    """A reading history text, as the context keeps it in "fg"."""
    return dump({"readscenario": entries})


def well_formed():
    # Seeds: one valid section of each record.
    write("system_valid", dump({
        "pcmode": 0, "gameclear": 11, "readmap": [{"prologue-00.ks": True}, {"prologue-00.ks-page3-2": False}],
        "chosenmap": [{"prologue-00-5-1": True}], "contextsavemap": [{"prologue-00.ks": "{\"ks\": \"\"}"}],
        "kaggameflags": {"gユンクリア": 1}, "nopicflag": False, "picopen": [1] + [0] * 31,
        "musicopen": [3, 1 << 62], "seopen": [0] * 32, "movieopen": 5, "charavoice": 6,
        "charalatestvoice": {"1": "hes_001.fcd"}}))
    write("config_valid", dump({
        "textfont": 7, "voiceonoff": -1, "textbgalpha": 0.64999997615814209, "charavoicelist": [0.5] * 28,
        "soundflag": 12, "language": 1, "screen": 0, "resolution": 2, "gamepad": 0}))
    write("context_valid", dump({
        "fg": history([{"sce": "0_1_0", "fl": [{"key": "kagLocalFlag", "boolv": True, "strv": "f", "intv": 3}]},
                       {"sce": "0_1_1"}]),
        "ks": "{}", "kf": {"f": 3}, "ls_k": "ケストルルート一日目-01.ks", "ls_l": 12}))
    # The reading history's own text, as a section on its own.
    write("history_valid", history([{"sce": "3_1_1", "fl": [{"key": "kagLocalFlag", "boolv": False,
                                                              "strv": "f", "intv": -2}]}]))


def not_json():
    write("empty", b"")
    write("not_json", "pcmode = 0\n")
    write("cut_inside_string", '{"readmap": [{"prologue-00.ks')
    write("root_array", '[{"pcmode": 1}]')
    write("root_string", '"sys_system_json_cmn"')
    write("trailing_garbage", '{"pcmode": 1} {"pcmode": 2}')


def wrong_types():
    # Every member of each record with a type other than its own.
    write("system_wrong_types", dump({
        "pcmode": "0", "gameclear": 1.5, "readmap": {"a": True}, "chosenmap": "x",
        "contextsavemap": [{"k": 5}, {"s": None}, ["t"], "u", {"a": "b", "c": "d"}],
        "kaggameflags": ["gX"], "nopicflag": 1, "picopen": {"0": 1}, "musicopen": "ff",
        "seopen": [None, True, "1", 1.0, [], {}], "movieopen": [], "charavoice": 1e30,
        "charalatestvoice": ["hes.fcd"]}))
    write("system_map_shapes", dump({
        "readmap": [{"a": True, "b": True}, {}, 5, None, {"c": 1}, {"": True}],
        "kaggameflags": {"": 5, "gText": "7", "gReal": 2.5, "gNull": None, "gObj": {}},
        "charalatestvoice": {"0": "zero.fcd", "05": "x", "28": "y", "-1": "z", "6": 7, "27": ""}}))
    write("config_wrong_types", dump({
        "textfont": "7", "voiceonoff": 1.5, "textbg": None, "basetext": True, "basetextcustom": 1,
        "mastervolume": 1, "bgmvolume": "0.5", "textbgalpha": [0.5], "charavoicelist": {"0": 0.5},
        "soundflag": 12.0, "autotextskip": "true", "gamepad": -1, "language": 3, "screen": 7,
        "resolution": 99}))
    write("config_out_of_range_numbers", dump({
        "mastervolume": 1e300, "bgmvolume": -1e300, "voicevolume": 1e-320, "textfont": 9223372036854775807,
        "voiceonoff": -9223372036854775808, "soundflag": 4294967296, "language": -2147483649,
        "charavoicelist": [1e39, -1e39, 5e-324, 0.1]}))
    write("context_wrong_types", dump({
        "fg": 5, "ks": [], "kf": {"a": "x", "b": 1.5, "c": None, "": 4}, "ls_k": {}, "ls_l": "12"}))
    write("context_long_keys", dump({
        "flowlogger": history([{"scenario": "0_2_1", "flaglist": [
            {"key": "kagLocalFlag", "newvalue": True, "strvalue": "f", "intvalue": 1}]}]),
        "kagsavedata": "{}", "kaglocalflags": {"f": 1}, "ls_k": "", "ls_l": 0}))
    write("context_short_and_long_keys", dump({
        "fg": history([]), "flowlogger": 7, "ks": "a", "kagsavedata": [], "kf": {}, "kaglocalflags": "x"}))
    write("history_wrong_types", history([
        {"sce": 5}, {"sce": None, "fl": "x"}, "entry", {"fl": [5, {"key": 1, "boolv": "x", "strv": None,
                                                                   "intv": 1.5}]},
        {"sce": "0_1_0", "fl": [{}, {"key": "kagLocalFlag"}]}, {"scenario": ["0_1_0"], "flaglist": {}}]))
    write("history_in_context_wrong_types", dump({"fg": history([{"sce": 5, "fl": [{"key": [], "intv": "1"}]}])}))
    write("history_not_json_in_context", dump({"fg": '{"readscenario": [', "flowlogger": history([{"sce": "x"}])}))
    write("history_root_not_object", dump({"fg": '[{"readscenario": []}]'}))


def arrays():
    write("long_arrays", dump({
        "picopen": list(range(LONG)), "musicopen": [1, 2, 3], "seopen": [-1] * LONG,
        "charavoicelist": [0.25] * LONG}))
    write("short_arrays", dump({"picopen": [7], "musicopen": [], "seopen": [1], "charavoicelist": [0.1, 0.2]}))
    write("many_entries", dump({
        "readmap": [{"s%d.ks" % i: i % 2 == 0} for i in range(300)],
        "kaggameflags": {"g%d" % i: i for i in range(300)},
        "kf": {"f%d" % i: i for i in range(300)},
        "fg": history([{"sce": "0_1_%d" % i} for i in range(100)])}))


def encodings_and_numbers():
    write("invalid_utf8", b'{"readmap": [{"\xff\xfe.ks": true}], "kaggameflags": {"g\xc3": 1}, "ls_k": "\xc0\xaf"}')
    # A string inside "fg" is checked with the outer text, so bad bytes reach
    # the history reader only in a text of its own.
    write("invalid_utf8_in_history", b'{"readscenario": [{"sce": "0_1_\xff", "fl": [{"strv": "\xc3"}]}]}')
    write("lone_surrogate", '{"readmap": [{"\\udc00": true}], "ls_k": "\\ud800"}')
    write("escaped_nul", '{"readmap": [{"a\\u0000b": true}], "kaggameflags": {"\\u0000": 1}, "ks": "\\u0000"}')
    write("nul_inside", b'{"readmap": [{"a\x00b": true}]}')
    write("deep_nesting", '{"readmap": ' + "[" * TOO_DEEP + "]" * TOO_DEEP + "}")
    write("deep_member", '{"readmap": [{"a": ' + "[" * DEEP + "]" * DEEP + '}], "kf": {"f": '
          + "{\"a\": " * DEEP + "1" + "}" * DEEP + "}}")
    write("integers_beyond_64_bits", '{"pcmode": 18446744073709551616, "picopen": [99999999999999999999]}')
    write("integers_at_64_bit_limits", dump({
        "pcmode": 9223372036854775807, "gameclear": -9223372036854775808, "movieopen": 4294967296,
        "charavoice": -1, "kaggameflags": {"gBig": 4294967297}, "picopen": [9223372036854775807, -1],
        "kf": {"f": -2147483649}, "ls_l": 9223372036854775807,
        "fg": history([{"sce": "0_1_0", "fl": [{"key": "kagLocalFlag", "strv": "f",
                                                "intv": 9223372036854775807}]}])}))
    write("duplicate_keys", '{"pcmode": 1, "pcmode": 2, "readmap": [{"a": true}], "readmap": [{"b": false}]}')


def companion_entry(slot, with_list_mark):
    entry = {"listopen": True, "statusopen": slot % 2 == 0, "knowpatron": False, "knowhiddenname": True,
             "currentpatron": slot % 10, "useskillmask": -1, "usespecialmask": 5, "lastDbUpdateTime": 1700000000,
             "lastSeeMenuTime": 0}
    if with_list_mark:
        entry["listbyst"] = True
    return entry


def product_sections():
    # Seeds: the product's three sections and the snapshots of both contexts.
    product_context = dump({"route": 1, "statusChara": [companion_entry(i, True) for i in range(10)],
                            "weaponlist": -9223372036854775808})
    write("product_context_valid", product_context)
    write("product_system_valid", dump({
        "prologueflag": True, "lastepflag": False, "statusChara": [companion_entry(i, False) for i in range(10)],
        "weaponlist": 5, "flowopen": [1] + [0] * 30 + [-1], "seeend": 3, "brummelstamp": -1}))
    write("autosave_valid", dump({"enableautosaveall": True, "daylinesave": False, "autosave": 891}))
    common_context = dump({"kf": {"f": 3}, "ls_k": "a.ks", "ls_l": 2})
    write("snapshot_valid", dump({"cmncontext": common_context, "titlecontext": product_context}))
    write("snapshot_without_title", dump({"cmncontext": common_context}))

    # More elements than the records hold, and members of other types.
    write("status_chara_50_elements", dump({"statusChara": [companion_entry(i, True) for i in range(50)]}))
    write("flowopen_100_elements", dump({"flowopen": list(range(LONG))}))
    write("product_wrong_types", dump({
        "prologueflag": 1, "lastepflag": "true", "statusChara": {"0": {}}, "weaponlist": "5",
        "flowopen": {"0": 1}, "seeend": 1.5, "brummelstamp": None, "route": []}))
    write("status_chara_wrong_members", dump({"statusChara": [
        {"listopen": 1, "statusopen": "true", "listbyst": None, "currentpatron": 2.0, "useskillmask": "1",
         "lastDbUpdateTime": [], "lastSeeMenuTime": {}}, 5, None, [], "entry", {}]}))
    write("product_integers_at_limits", dump({
        "route": 4294967296, "weaponlist": 18446744073709551615, "statusChara": [
            {"currentpatron": -2147483649, "useskillmask": 4294967296, "usespecialmask": -9223372036854775808,
             "lastDbUpdateTime": 9223372036854775807}],
        "flowopen": [9223372036854775807, -9223372036854775808]}))
    write("autosave_wrong_types", dump({"enableautosaveall": 1, "daylinesave": "true", "autosave": 3.0}))

    # Snapshots whose contexts cannot be restored.
    write("snapshot_cmncontext_object", dump({"cmncontext": {"kf": {"f": 1}}, "titlecontext": product_context}))
    write("snapshot_member_types", dump({"cmncontext": 5, "titlecontext": None}))
    write("snapshot_inner_not_json", dump({"cmncontext": '{"kf": ', "titlecontext": "not json"}))
    write("snapshot_inner_root_array", dump({"titlecontext": "[" + product_context + "]"}))
    write("snapshot_invalid_utf8", b'{"cmncontext": "{\\"ls_k\\": \\"\xff\\"}"}')
    # A lone surrogate escaped inside the inner text: the outer text parses,
    # the inner one does not.
    write("snapshot_inner_lone_surrogate", dump({"titlecontext": '{"route": "\\ud800"}'}))


if __name__ == "__main__":
    well_formed()
    not_json()
    wrong_types()
    arrays()
    encodings_and_numbers()
    product_sections()
