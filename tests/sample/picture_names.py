#!/usr/bin/env python3
"""The sample generator's picture names stay inside their folder.

usage: picture_names.py SCRIPTS_SAMPLE_DIR

A recipe's picture name is a file name, or one folder and a file name, and
only a loose picture has a folder (a pack holds one folder's files): the
line parser takes those and refuses every other name with a RecipeError
naming the line.
"""
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree

# place, name, accepted
CASES = [
    ("gui", "plain.webp", True),
    ("gui", "50_weapon/sabre.webp", True),
    ("resident", "folder/x.png", True),
    ("gui", "a/b/c.webp", False),
    ("gui", "../up.webp", False),
    ("gui", "folder/../up.webp", False),
    ("gui", "/abs.webp", False),
    ("gui", "folder/", False),
    ("gui", "folder//x.webp", False),
    ("gui", "back\\slash.webp", False),
    ("gui", "./x.webp", False),
    ("img", "folder/x.webp", False),
]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    sys.path.insert(0, argv[1])
    import pictures
    from recipes import RecipeError

    failures = 0
    for place, name, accepted in CASES:
        try:
            pictures.parse_line(7, [place, name, "flat", "16x16", "204060"])
            taken = True
        except RecipeError as error:
            taken = False
            if "images.txt:7" not in str(error):
                print(f"{name}: the refusal does not name its line: {error}")
                failures += 1
        if taken != accepted:
            print(f"{place} {name}: {'taken' if taken else 'refused'}, expected {'taken' if accepted else 'refused'}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
