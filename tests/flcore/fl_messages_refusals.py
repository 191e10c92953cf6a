#!/usr/bin/env python3
"""Usage: fl_messages_refusals.py ROOT FIXTURES

The message table's generator must refuse each broken text source in
FIXTURES, naming the entry that breaks the rule. One process reads them all.
"""
import pathlib
import sys

# fixture: (offending id, words of the refusal)
CASES = {
    "duplicate_id.txt": (1002, "id occurs twice"),
    "mixed_family.txt": (1063, "mixes numbered placeholders and letter codes"),
    "text_331_bytes.txt": (1003, "text of 331 bytes"),
    "missing_quoted_row.txt": (3220, "fixed row missing"),
}


def main(root, fixtures):
    sys.path.insert(0, str(pathlib.Path(root) / "tools" / "constants"))
    import fl_messages

    failures = 0
    for name, (entry_id, words) in CASES.items():
        try:
            fl_messages.load(pathlib.Path(fixtures) / name)
            problem = "accepted"
        except fl_messages.SourceError as error:
            problem = None if error.entry_id == entry_id and words in str(error) else f"refused with '{error}'"
        if problem:
            print(f"FAIL: {name}: {problem}; expected '{entry_id}: {words}'", file=sys.stderr)
            failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(*sys.argv[1:])
