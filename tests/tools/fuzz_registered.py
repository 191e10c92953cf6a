#!/usr/bin/env python3
"""Every fuzz harness is built and replayed.

A harness (fuzz/<name>_fuzz.cpp) that loses its dravel_fuzzer(<name> ...)
line in fuzz/CMakeLists.txt still sits in the tree, with its malformed
inputs, but is neither compiled into the replay driver nor run: nothing
fails. This holds, for each harness, that
  - fuzz/CMakeLists.txt declares it with dravel_fuzzer(<name> LABEL ...),
  - the build's replay driver table (fuzz/fuzz_harnesses.cpp in the build
    folder) has its entry, so fuzz_replay is built with it,
  - CTest has the test fuzz.<name> running fuzz_replay <name> over
    tests/fixtures/malformed/<name>/, a folder that holds inputs,
and that every folder under tests/fixtures/malformed/ has its harness.

Usage: fuzz_registered.py <source root> <build folder> <ctest>
"""
import json
import os
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 4:
        print("usage: fuzz_registered.py <source root> <build folder> <ctest>", file=sys.stderr)
        return 2
    root, build, ctest = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    fuzz_dir = os.path.join(root, "fuzz")
    malformed = os.path.join(root, "tests", "fixtures", "malformed")
    problems = []

    harnesses = sorted(f[: -len("_fuzz.cpp")] for f in os.listdir(fuzz_dir) if f.endswith("_fuzz.cpp"))
    with open(os.path.join(fuzz_dir, "CMakeLists.txt"), encoding="utf-8") as fh:
        lists = "\n".join(line.split("#", 1)[0] for line in fh)
    declared = set(re.findall(r"^\s*dravel_fuzzer\(\s*([A-Za-z0-9_]+)", lists, re.M))

    table_path = os.path.join(build, "fuzz", "fuzz_harnesses.cpp")
    try:
        with open(table_path, encoding="utf-8") as fh:
            table = set(re.findall(r'\{"([A-Za-z0-9_]+)", dravel_fuzz_', fh.read()))
    except OSError:
        problems.append(f"{table_path} is missing: the build was configured without DRAVEL_TESTS")
        table = set()

    shown = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True)
    if shown.returncode != 0:
        problems.append(f"ctest --show-only failed: {shown.stderr.strip()}")
        tests = {}
    else:
        tests = {t["name"]: t for t in json.loads(shown.stdout).get("tests", [])}
    # CTest leaves out the command of a test whose program is not there.
    if any(n.startswith("fuzz.") for n in tests) and not any(
            t.get("command") for n, t in tests.items() if n.startswith("fuzz.")):
        problems.append(f"CTest finds no fuzz_replay program in {build}: build it first")
        tests = {n: dict(t, command=None) for n, t in tests.items()}

    for name in harnesses:
        where = f"fuzz/{name}_fuzz.cpp"
        if name not in declared:
            problems.append(f"{where}: no dravel_fuzzer({name} LABEL ...) in fuzz/CMakeLists.txt")
        if table and name not in table:
            problems.append(f"{where}: fuzz_replay is built without it (not in {table_path})")
        folder = os.path.join(malformed, name)
        test = tests.get(f"fuzz.{name}")
        command = test.get("command") if test else None
        labels = [p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"] if test else []
        if test is None:
            problems.append(f"{where}: no CTest test fuzz.{name} replays it")
        elif not labels or not labels[0]:
            problems.append(f"{where}: the test fuzz.{name} has no label")
        if command is None:
            pass
        elif (len(command) < 3 or os.path.basename(command[0]) != "fuzz_replay" or command[1] != name
              or os.path.realpath(command[2]) != os.path.realpath(folder)):
            problems.append(f"{where}: fuzz.{name} does not run fuzz_replay {name} {folder}: {command}")
        if not os.path.isdir(folder) or not os.listdir(folder):
            problems.append(f"{where}: tests/fixtures/malformed/{name}/ holds no inputs to replay")

    if os.path.isdir(malformed):
        for folder in sorted(os.listdir(malformed)):
            if folder not in harnesses:
                problems.append(f"tests/fixtures/malformed/{folder}/: no harness fuzz/{folder}_fuzz.cpp replays it")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(harnesses)} fuzz harnesses built and replayed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
