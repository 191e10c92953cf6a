"""What the sample's layout checks share: loading one layout of a GUI root
through dvtool as a frame would, and the lines of stderr that are not the
GUI manager's own."""
import re
import subprocess
import sys

MANAGER_LINE = re.compile(r"^\[tvngui\] (GuiManager\(\)|~GuiManager\(\)|<load layer\(\w+\)>)$"
                          r"|^<OlMemoryProvider> peak: .* leak: 0 blocks")


def run(command):
    return subprocess.run(command, capture_output=True, text=True, errors="replace")


def other_lines(stderr):
    """The lines of a run's stderr that are not the GUI manager's own."""
    return [line for line in stderr.splitlines() if line and not MANAGER_LINE.match(line)]


def load_layout(dvtool, root, name, layer=None):
    """The failures of opening the menu NAME of the GUI root and loading its
    layer (LAYER, else the one of its name; an element the GUI does not
    know, a file it cannot read or a node out of range each log a line),
    and the names of the loaded nodes (none when the layer did not load)."""
    failures = []
    opened = run([dvtool, "guimenu", "--root", root, "--open", name])
    if opened.returncode != 0 or f"onOpenedMenu {name}" not in opened.stdout.splitlines():
        failures.append(f"{name}: its menu did not open (exit {opened.returncode}): "
                        + "; ".join(other_lines(opened.stderr)))
    tree = run([dvtool, "gui", "tree", "--root", root, "--layer", layer or name])
    if tree.returncode != 0:
        return failures + [f"{name}: its layer did not load (exit {tree.returncode}): "
                           + "; ".join(other_lines(tree.stderr))], set()
    failures += [f"{name}: {line}" for line in other_lines(tree.stderr)]
    nodes = {path.split()[0].rsplit("/", 1)[-1].split("@")[0] for path in tree.stdout.splitlines() if path}
    return failures, nodes


def report(failures, summary):
    """Prints each failure and the summary line; the check's exit code."""
    for line in failures:
        print(f"FAIL: {line}", file=sys.stderr)
    print(summary)
    return 1 if failures else 0
