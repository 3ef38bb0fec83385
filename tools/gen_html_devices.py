#!/usr/bin/env python3
"""Generate the device and font descriptions of the HTML device.

Writes font/devhtml: a DESC and the fonts R, I, B, BI, CR, CI, CB, CBI and
TR.  The HTML device is a Unicode device: a font without a charset has
every nameable glyph, coded by its Unicode value, which the HTML driver
turns into character references.  Every glyph is 24 units wide (a tenth
of an inch at the unit width), so the formatter lays text out in cells of
the driver's horizontal resolution step.  Below 6 points a cell rounds to
nothing, and glyphs and spaces would all stand on one place: the device
has no smaller sizes, and smaller ones give its smallest.  The HTML driver styles text by
the font's name; the typewriter fonts (names beginning with C) can become
preformatted blocks.

The front end's xhtml device is this device with the driver's -x option,
so it needs no directory of its own.  Run once after changing this script;
the output is committed:

    tools/gen_html_devices.py [--out FONTDIR]
"""

import argparse
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FONTS = ["R", "I", "B", "BI", "CR", "CI", "CB", "CBI", "TR"]
CELL = 24
# The smallest size (points) at which a cell of 24 units at 10 points is
# still a cell of the grid: 24 x 6 / 10 rounds up to 24.
SMALLEST_SIZE = 6


def desc():
    return ["# HTML device: positions in steps of 24 units across and 40",
            "# down; the driver writes the text as HTML.",
            "res 240", "hor 24", "vert 40", "unitwidth 10",
            "sizes %d-1000 0" % SMALLEST_SIZE,
            "fonts %d %s" % (len(FONTS), " ".join(FONTS)),
            "unicode",
            "prepro pre-jovhtml", "postpro post-jovhtml",
            "image_generator gs"]


def font(name):
    return ["name " + name, "internalname " + name,
            "spacewidth %d" % CELL]


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "font"))
    args = parser.parse_args()
    d = os.path.join(args.out, "devhtml")
    write(os.path.join(d, "DESC"), desc())
    for name in FONTS:
        write(os.path.join(d, name), font(name))


if __name__ == "__main__":
    main()
