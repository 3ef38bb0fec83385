#!/usr/bin/env python3
"""Generate the device and font descriptions of the terminal devices.

Writes font/devascii, font/devlatin1 and font/devutf8, each with a DESC and
the fonts R, I, B and BI.  Every glyph is one character cell (24 units); a
font's internalname is its rendition for the terminal driver (1 underlined,
2 bold, 3 both).  The ascii and latin1 fonts list every byte they can show,
each under its one-byte or "char" name and under every glyph name that maps
to it; a few glyphs without a byte of their own get the nearest ASCII one.
The utf8 fonts have no charset: a Unicode device has every nameable glyph.

The glyph names come from the library's generated table
(src/libs/libvemta/glyph_unicode_data.cpp).  Run once after changing this
script; the output is committed:

    tools/gen_tty_devices.py [--out FONTDIR]
"""

import argparse
import os
import re
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GLYPH_TABLE = os.path.join(ROOT, "src/libs/libvemta/glyph_unicode_data.cpp")

FONTS = [("R", 0), ("I", 1), ("B", 2), ("BI", 3)]
CELL = 24

# Glyphs without a byte of their own, shown by the nearest ASCII character
# (unless the device has a byte for them).
STAND_INS = {
    "hy": "-", "en": "-", "em": "-", "mi": "-", "\\-": "-", "oq": "`",
    "cq": "'", "lq": '"', "rq": '"', "bq": ",", "Bq": ",", "bu": "o",
    "**": "*", "br": "|", "fo": "<", "fc": ">", "la": "<", "ra": ">",
    "mu": "x", "f/": "/", "aa": "'", "sl": "/",
}

# Character types: 1 descender, 2 ascender.
ASCENDERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789bdfhiklt!\"#%&'?^`")
DESCENDERS = set("gjpqy,;_")
BOTH = set("()[]{}|/\\$@")


def read_glyph_names():
    """Glyph names of two or more characters to single code points."""
    text = open(GLYPH_TABLE, encoding="utf-8").read()
    body = text.split("glyph_to_unicode_list[] = {", 1)[1].split("};", 1)[0]
    names = {}
    for key, value in re.findall(r'\{"((?:[^"\\]|\\.)*)", "([0-9A-F_]+)"\}',
                                 body):
        key = key.replace('\\"', '"').replace("\\\\", "\\")
        if len(key) > 1 and "_" not in value:
            names[key] = int(value, 16)
    return names


def char_type(code):
    c = chr(code)
    if c in BOTH:
        return 3
    if c in DESCENDERS:
        return 1
    if c in ASCENDERS or code >= 0xA0:
        base = unicodedata.normalize("NFD", c)[0]
        low = base in DESCENDERS or code in (0xE7, 0xC7, 0xFD, 0xFF)
        return 3 if low else 2
    return 0


def charset(last_byte, names):
    """Lines of the charset: one entry per byte, then its other names."""
    aliases = {}
    for name, cp in names.items():
        if cp <= last_byte and cp > 0x20:
            aliases.setdefault(cp, []).append(name)
    for name, c in STAND_INS.items():
        if name not in names or names[name] > last_byte:
            aliases.setdefault(ord(c), []).append(name)
    lines = []
    for code in list(range(0x21, 0x7F)) + list(range(0xA0, last_byte + 1)):
        name = chr(code) if code < 0x7F else "char%d" % code
        lines.append("%s\t%d\t%d\t%d" % (name, CELL, char_type(code), code))
        lines.extend('%s\t"' % alias for alias in sorted(set(aliases.get(code, []))))
    return lines


def desc(unicode):
    lines = ["# Terminal device: one character cell is 24 units wide and",
             "# 40 units high.",
             "res 240", "hor 24", "vert 40", "unitwidth 10", "sizes 10 0",
             "fonts 4 R I B BI", "postpro jovtty"]
    if unicode:
        lines.append("unicode")
    return lines


def font(name, rendition, charset_lines):
    lines = ["name " + name, "internalname %d" % rendition,
             "spacewidth %d" % CELL]
    if charset_lines:
        lines.append("charset")
        lines.extend(charset_lines)
    return lines


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "font"))
    args = parser.parse_args()
    names = read_glyph_names()
    devices = {"ascii": charset(0x7E, names), "latin1": charset(0xFF, names),
               "utf8": None}
    for dev, lines in devices.items():
        d = os.path.join(args.out, "dev" + dev)
        write(os.path.join(d, "DESC"), desc(lines is None))
        for name, rendition in FONTS:
            write(os.path.join(d, name), font(name, rendition, lines))


if __name__ == "__main__":
    main()
