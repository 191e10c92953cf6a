#!/usr/bin/env python3
"""The sample's tours play every registered KAG tag, each without an error.

usage: tours_cover_registry.py DVTOOL SAMPLE_DIR

Each tour is played headless by `dvtool kag run --trace` over the built
sample; its log must hold no error line and its play must reach the command
it ends on. The names the traces show (inserted commands included) must
cover the main registry's story tags as `dvtool kag registry --names --story`
prints them (the shrine minigame's and "undefined" left out), less the
staff roll, which no tour can play.
"""
import os
import re
import subprocess
import sys

# tour, its run options, the command its play ends on (the tour's last such
# line). Questions are answered "no" but the corner's gate, which is entered;
# the interlude's titles need the play controller to insert their waits; the
# last tour stops at a button only a reader presses.
NO = ["--answer", "1"]
TOURS = [
    ("tour-text.ks", NO, "return"),
    ("tour-sound.ks", NO, "return"),
    ("tour-stage.ks", NO, "return"),
    ("tour-layers.ks", NO, "return"),
    ("tour-flags.ks", NO, "return"),
    ("tour-modes.ks", NO, "return"),
    ("tour-motion.ks", NO, "return"),
    ("tour-effects.ks", NO, "return"),
    ("tour-interlude.ks", NO + ["--trace-titles"], "return"),
    ("tour-corner.ks", ["--answer", "0"], "return"),
    ("tour-misc.ks", NO, "s"),
]
FRAMES = "8000"

# The staff roll never completes (the story leaves through the ending), so
# no tour that returns can hold it.
NOT_TOURED = {"showstaffrole"}

TRACE_LINE = re.compile(r"^(\d+) (\S.*)$")
KAG_FOLDER = os.path.join("data", "root", "data", "kag")
ERROR_LINE = re.compile(r"\]\[error\]|runtime error|Sanitizer")


def registered_names(dvtool):
    result = subprocess.run([dvtool, "kag", "registry", "--names", "--story"], capture_output=True, text=True, check=True)
    return {line for line in result.stdout.splitlines() if line}


def play(dvtool, sample, tour, options):
    """(line, commands) of each traced span in order, and the error lines."""
    result = subprocess.run([dvtool, "kag", "run", "--data", sample, "--frames", FRAMES, "--trace", *options, tour],
                            capture_output=True, text=True, errors="replace")
    spans = []
    errors = []
    for line in (result.stdout + result.stderr).splitlines():
        match = TRACE_LINE.match(line)
        if match:
            spans.append((int(match.group(1)), match.group(2).split()))
        elif ERROR_LINE.search(line):
            errors.append(line)
    if result.returncode != 0:
        errors.append(f"exit status {result.returncode}")
    return spans, errors


def ending_line(sample, tour, last):
    """The 0-based line of the tour's last "@<last>"."""
    with open(os.path.join(sample, KAG_FOLDER, tour), encoding="utf-8") as source:
        lines = source.read().splitlines()
    return max((at for at, line in enumerate(lines) if line.strip() == "@" + last), default=-1)


def main(args):
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    dvtool, sample = args
    failures = []
    played = set()
    for tour, options, last in TOURS:
        spans, errors = play(dvtool, sample, tour, options)
        failures += [f"{tour}: {line}" for line in errors]
        ending = ending_line(sample, tour, last)
        if not any(line == ending and commands[0] == last for line, commands in spans):
            failures.append(f"{tour}: the play never reaches its @{last} on line {ending}")
        for _, commands in spans:
            played.update(commands)
    registry = registered_names(dvtool)
    if len(registry) < 300:
        failures.append(f"the registry printed only {len(registry)} names")
    missing = sorted(registry - NOT_TOURED - played)
    if missing:
        failures.append("no tour plays: " + " ".join(missing))
    unknown = sorted(NOT_TOURED - registry)
    if unknown:
        failures.append("excluded names the registry lacks: " + " ".join(unknown))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
