"""The one schema table of the generated epk table families.

Every table starts with "id=qid" and "label=str"; FAMILIES lists the columns
after them, in column order, as (name, declared type). A "str" column is also
found under "lstr" in a string-keyed row and the reverse; "i", "r" and "f"
columns have no second key. `buckets` is the table pack's bucket count,
`intermediate` the class between the table interface and its two row forms
(None: the rows derive from the interface directly).
"""

from collections import namedtuple

Family = namedtuple("Family", "name intermediate buckets columns extra")


def _numbered(count, template):
    columns = []
    for n in range(1, count + 1):
        columns += [(name.format(n=n), kind) for name, kind in template]
    return columns


_SKILL = [
    ("{prefix}name_{n}", "lstr"),
    ("{prefix}{n}", "lstr"),
    ("{prefix}filename_{n}", "str"),
    ("{prefix}unlock_{n}", "str"),
    ("{prefix}unlock_filename_{n}", "str"),
]


def _skills(prefix, count):
    return _numbered(count, [(name.replace("{prefix}", prefix), kind) for name, kind in _SKILL])


_QUARNEL = [
    ("zq_index_{n}", "i"),
    ("zq_filename_{n}", "str"),
    ("zq_name_{n}", "lstr"),
    ("zq_sub_{n}", "lstr"),
    ("zq_rank_{n}", "lstr"),
    ("zq_type_{n}", "lstr"),
    ("zq_range_{n}", "lstr"),
    ("zq_capture_{n}", "lstr"),
    ("zq_def_target_{n}", "lstr"),
    ("zq_explanation_{n}", "lstr"),
]

_TALVEK_PROFILE = [
    ("sort", "i"),
    ("role_name", "lstr"),
    ("name", "lstr"),
    ("patron", "r"),
    ("final_patron", "r"),
    ("sex", "lstr"),
    ("height", "i"),
    ("weight", "i"),
    ("attr", "lstr"),
    ("stat_a", "str"),
    ("stat_b", "str"),
    ("stat_c", "str"),
    ("stat_d", "str"),
    ("stat_e", "str"),
    ("quarnel", "str"),
    ("detail", "lstr"),
]

# Companion rows count their skills and abilities through the interface; the
# bodies are hand-written (src/epk/TalvekDataCounts.cpp).
_TALVEK_EXTRA = [
    "// The number of skills to show, 1 to 5: the highest non-empty skill text.",
    "std::int32_t countSkills() const;",
    "// The number of signature abilities, 0 to 3: the highest non-empty ability name.",
    "std::int32_t countQuarnels() const;",
]

FAMILIES = [
    Family("TIMELINE_DATA", "EpkTimelineData", 64, [
        ("ksfile", "str"), ("textfile", "str"), ("text", "str"), ("thumbnail", "str"),
        ("date", "str"), ("title", "str"), ("route", "i"), ("status", "i"),
    ], []),
    Family("SCRIPT_TEXT", "ScriptText", 4096, [("text", "lstr")], []),
    Family("PICTURE_DATA", "EpkPictureData", 64, [
        ("category", "i"), ("rows", "i"), ("filename", "str"),
    ], []),
    Family("PICTURE_FLAG", "EpkPictureFlag", 64, [
        ("sub_open_picture", "str"), ("crop_type", "i"),
    ], []),
    Family("TALVEK_DATA", "EpkTalvekData", 4,
           _TALVEK_PROFILE + _skills("role_skill_", 2) + _skills("skill_", 5) + _numbered(3, _QUARNEL),
           _TALVEK_EXTRA),
    Family("LIBRARY_DATA", "EpkLibraryData", 8, [("title", "lstr"), ("detail", "lstr")], []),
    Family("PATRON_DATA", "EpkPatronData", 4, [("name", "lstr")], []),
    Family("WEAPON_DATA", "EpkWeaponData", 4, [
        ("name", "lstr"), ("rubi_name", "lstr"), ("owner", "lstr"), ("thumbnail", "str"),
        ("page_num", "i"), ("page_1", "lstr"), ("page_2", "lstr"),
    ], []),
    Family("BGM_DATA", "EpkBgmData", 6, [
        ("flag_index", "i"), ("sort", "i"), ("finename", "str"), ("title", "lstr"),
    ], []),
    Family("BGM_FLAG", "EpkBgmFlag", 6, [("sub_open_bgm", "str")], []),
    Family("SE_DATA", "EpkSeData", 32, [
        ("flag_index", "i"), ("sort", "i"), ("finename", "str"), ("title", "str"),
    ], []),
    Family("SE_FLAG", "EpkSeFlag", 32, [], []),
    Family("UICONST", "EpkUiconst", 16, [
        ("int_value", "i"), ("float_value", "f"), ("string_value", "str"),
    ], []),
    Family("UISTRING", "EpkUistring", 128, [("string", "lstr")], []),
    Family("CORRECT_DATA", "EpkCorrectData", 256, [("texture", "str"), ("correct", "i")], []),
    Family("DRAVELSYSTEMINTERNALSTRING", None, 16, [("jp", "lstr")], []),
]
