#!/usr/bin/env python3
"""Writes tests/fixtures/gui/gauges/gauge_bounce_out.txt: the BounceOut curve
B(t) of the gauge's timed effect at t = 0.1 ... 1.0, to six decimals.

The curve is evaluated here, independently of the C++ easing code, from its
formula: 7.5625 u^2 for u < 0.36363637; 7.5625 (u - 0.54545456)^2 + 0.75 for
u < 0.72727275; 7.5625 (u - 0.8181818)^2 + 0.9375 for u < 0.90909094; else
7.5625 (u - 0.95454544)^2 + 0.984375.

Usage: make_gauge_bounce_table.py
"""
import pathlib


def bounce(u):
    if u < 0.36363637:
        return 7.5625 * u * u
    if u < 0.72727275:
        return 7.5625 * (u - 0.54545456) ** 2 + 0.75
    if u < 0.90909094:
        return 7.5625 * (u - 0.8181818) ** 2 + 0.9375
    return 7.5625 * (u - 0.95454544) ** 2 + 0.984375


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    out = root / "tests" / "fixtures" / "gui" / "gauges" / "gauge_bounce_out.txt"
    lines = ["# t B(t): BounceOut eased progress, written by tools/gui_fixtures/make_gauge_bounce_table.py"]
    for step in range(1, 11):
        t = step / 10
        lines.append(f"{t:.1f} {bounce(t):.6f}")
    out.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
