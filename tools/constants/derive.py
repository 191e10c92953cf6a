"""What the constant generators share: values derived deterministically with
SHA-256 in counter mode, and writing a generated source into the tree.

A constant only has to be the same in every copy of the system and in the
tools that write its data, so each one is a pure function of a fixed label.
Changing a label changes the value and makes data written with the old one
unreadable.
"""
import hashlib
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def counter_stream(label, count):
    """`count` bytes of SHA-256(label + big-endian 32-bit counter), counter from 0."""
    out = bytearray()
    counter = 0
    while len(out) < count:
        out += hashlib.sha256(label + counter.to_bytes(4, "big")).digest()
        counter += 1
    return bytes(out[:count])


def seeded_stream(seed, label, count):
    """The stream of one named constant in a family of constants under `seed`."""
    return counter_stream(seed + b"/" + label.encode(), count)


def pick_text(raw, alphabet):
    """One character of `alphabet` per byte of `raw`."""
    return bytes(alphabet[b % len(alphabet)] for b in raw).decode()


def script_name(script_file):
    """The generator's path as the generated file names it."""
    return pathlib.Path(script_file).resolve().relative_to(ROOT).as_posix()


def write_source(relative_path, text):
    """Writes `text` to `relative_path` below the project root."""
    (ROOT / relative_path).write_text(text)


class Family:
    """The named constants under one seed: byte streams, big-endian words and
    texts of an alphabet."""

    def __init__(self, seed, alphabet=b""):
        self.seed = seed
        self.alphabet = alphabet

    def stream(self, label, count):
        return seeded_stream(self.seed, label, count)

    def words(self, label, count):
        raw = self.stream(label, count * 4)
        return [int.from_bytes(raw[i * 4:i * 4 + 4], "big") for i in range(count)]

    def text(self, label, count):
        return pick_text(self.stream(label, count), self.alphabet)


def table(values, per_line, cell):
    """Array initialiser rows of `per_line` values, each formatted by `cell`."""
    return "\n".join("    " + ", ".join(cell.format(v) for v in values[i:i + per_line]) + ","
                     for i in range(0, len(values), per_line))


def read_numbered_texts(path, count, what="index"):
    """The "number<TAB>text" lines of a text source below the root (lines
    starting with "#" are comments) as {number: text}; a number outside 0 to
    count - 1, a number given twice or an empty text ends the script with its
    line."""
    entries = {}
    for number, line in enumerate((ROOT / path).read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        index, sep, text = line.partition("\t")
        if not sep or not index.isdigit() or not text:
            sys.exit(f"{path}:{number}: expected {what}<TAB>text")
        index = int(index)
        if index >= count or index in entries:
            sys.exit(f"{path}:{number}: {what} {index} out of range or repeated")
        entries[index] = text
    return entries


def cpp_literal(text):
    """`text` as a C++ string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_or_check(relative_path, text, script_file, check):
    """Writes the generated source, or with `check` ends the script when the
    checked-in one differs from `text`."""
    if check:
        target = ROOT / relative_path
        current = target.read_text(encoding="utf-8") if target.exists() else ""
        if current != text:
            sys.exit(f"{relative_path} is stale: run python3 {script_name(script_file)}")
        return
    write_source(relative_path, text)
