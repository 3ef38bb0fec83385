#!/usr/bin/env python3
"""Generate the LaserJet 4 and Canon LBP devices from the PostScript one.

Both printers have resident fonts metric-compatible with the standard
PostScript fonts: the LaserJet 4 has Times New and Arial (metric-compatible
with Times and Helvetica), Courier and Symbol; the LBP has the scalable
Dutch (Times) and Swiss (Helvetica) typefaces, Courier as bitmap fonts and
a Symbol font.  Their metrics are therefore those of our PostScript device
(font/devps, made by tools/gen_ps_device.py from the URW base 35 AFM
files): the widths, heights, depths and kern pairs are copied, and only
the glyphs each printer can reach by a code are kept.

Units are chosen so that the numbers stay those of font/devps (thousandths
of an em): the LaserJet 4 at 600 units per inch with sizes in quarter
points has unitwidth 480 (120 points); the LBP at 300 units per inch with
sizes in points has unitwidth 240.

Codes:
- LaserJet 4: the PCL symbol set in the bits from 8 up (set number * 32 +
  letter - 64) and the byte below: the text fonts in 19U (Windows 3.1
  Latin 1: 629), whose bytes are those of code page 1252; Symbol in 19M
  (621) with the bytes of the font's own encoding.
- LBP: symbol set 0 for the text fonts, holding ASCII and the ISO Latin-1
  upper half at their ISO 8859-1 bytes; set 3, the printer's Symbol font,
  for Symbol, with the bytes of the font's own encoding.

Run after regenerating font/devps; the output is committed:

    tools/gen_printer_devices.py [--ps DIR] [--agl FILE] [--out DIR] [--check]
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
AGL = "/usr/share/texlive/texmf-dist/fonts/map/glyphlist/glyphlist.txt"

LJ4_FONTS = [
    # name, devps font, pclweight, pclstyle, pclproportional, pcltypeface
    ("TR", "TR", 0, 0, 1, 16901),
    ("TI", "TI", 0, 1, 1, 16901),
    ("TB", "TB", 3, 0, 1, 16901),
    ("TBI", "TBI", 3, 1, 1, 16901),
    ("AR", "HR", 0, 0, 1, 16602),
    ("AI", "HI", 0, 1, 1, 16602),
    ("AB", "HB", 3, 0, 1, 16602),
    ("ABI", "HBI", 3, 1, 1, 16602),
    ("CR", "CR", 0, 0, 0, 4099),
    ("CI", "CI", 0, 1, 0, 4099),
    ("CB", "CB", 3, 0, 0, 4099),
    ("CBI", "CBI", 3, 1, 0, 4099),
    ("S", "S", 0, 0, 1, 16686),
]

LBP_FONTS = [
    # name, devps font, lbpname
    ("TR", "TR", "Dutch-Roman"),
    ("TI", "TI", "Dutch-Italic"),
    ("TB", "TB", "Dutch-Bold"),
    ("TBI", "TBI", "Dutch-BoldItalic"),
    ("HR", "HR", "Swiss"),
    ("HI", "HI", "Swiss-Oblique"),
    ("HB", "HB", "Swiss-Bold"),
    ("HBI", "HBI", "Swiss-BoldOblique"),
    ("CR", "CR", "NcourierR"),
    ("CI", "CI", "NcourierI"),
    ("CB", "CB", "NcourierB"),
    ("S", "S", "Dutch-Roman"),
]

LJ4_TEXT_SET = 19 * 32 + ord("U") - 64
LJ4_SYMBOL_SET = 19 * 32 + ord("M") - 64
LBP_TEXT_SET = 0
LBP_SYMBOL_SET = 3


def read_agl(path):
    """PostScript glyph name -> Unicode character, for single characters."""
    table = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            if line.startswith("#"):
                continue
            name, codes = line.strip().split(";")
            codes = codes.split()
            if len(codes) == 1:
                table.setdefault(name, chr(int(codes[0], 16)))
    return table


def text_bytes(codec, agl):
    """PostScript glyph name -> byte, for the bytes 32..255 of a codec."""
    by_char = {}
    for b in range(32, 256):
        if b == 127:
            continue
        try:
            by_char[bytes([b]).decode(codec)] = b
        except UnicodeDecodeError:
            pass
    return {name: by_char[ch] for name, ch in agl.items() if ch in by_char}


class ps_font:
    """A font description of the PostScript device."""

    def __init__(self, path):
        self.header = []
        self.kerns = []
        self.chars = []  # (names, metrics, type, code, psname)
        section = None
        with open(path, encoding="latin-1") as f:
            for line in f:
                line = line.rstrip("\n")
                # Comments stand before the sections; in the charset "#"
                # is a glyph name.
                if not line or (section is None and line.startswith("#")):
                    continue
                if line in ("kernpairs", "charset"):
                    section = line
                    continue
                if section is None:
                    self.header.append(line)
                elif section == "kernpairs":
                    self.kerns.append(line.split("\t"))
                else:
                    fields = line.split("\t")
                    if fields[1] == '"':
                        self.chars[-1][0].append(fields[0])
                    else:
                        self.chars.append(([fields[0]], fields[1], fields[2],
                                           int(fields[3], 0), fields[4]))

    def keyword(self, word):
        for line in self.header:
            if line.split()[0] == word:
                return line
        return None


def font_lines(title, extra, font, code_of, agl):
    """The description of font with codes from code_of(char) (or None)."""
    lines = ["# " + title, "# Generated by tools/gen_printer_devices.py; do not edit."]
    lines.append(font.keyword("name"))
    lines += extra
    for word in ("special", "spacewidth", "slant"):
        line = font.keyword(word)
        if line is not None:
            lines.append(line)
    chars = []
    present = set()
    for names, metrics, ctype, code, psname in font.chars:
        new_code = code_of(code, psname)
        if new_code is None:
            continue
        chars.append((names, metrics, ctype, new_code, psname))
        present.update(names)
    kerns = [k for k in font.kerns if k[0] in present and k[1] in present]
    # A printable ASCII character whose glyph the printer lacks (' and ` are
    # the curly quotes on the PostScript device) names the glyph of its own
    # value, as the character stands in the input.
    for c in range(0x21, 0x7F):
        if chr(c) in present:
            continue
        for names, metrics, ctype, code, psname in chars:
            if agl.get(psname) == chr(c):
                names.append(chr(c))
                present.add(chr(c))
                break
    if kerns:
        lines.append("kernpairs")
        lines += ["\t".join(k) for k in kerns]
    lines.append("charset")
    for names, metrics, ctype, code, psname in chars:
        lines.append("%s\t%s\t%s\t%d\t%s" % (names[0], metrics, ctype, code, psname))
        lines += ["%s\t\"" % n for n in names[1:]]
    return "\n".join(lines) + "\n"


def coder(special, text_set, symbol_set, text_map):
    """The code function of a font: the symbol font keeps its own bytes."""
    if special:
        return lambda code, psname: (symbol_set << 8 | code) if 32 <= code < 256 else None
    return lambda code, psname: (text_set << 8 | text_map[psname]) if psname in text_map else None


def lj4_files(ps_dir, agl):
    cp1252 = text_bytes("cp1252", agl)
    files = {"DESC": "\n".join([
        "# HP LaserJet 4: 600 units to the inch, sizes in quarter points;",
        "# widths are given at 120 points (unitwidth 480).",
        "# Generated by tools/gen_printer_devices.py; do not edit.",
        "res 600", "hor 1", "vert 1", "sizescale 4", "unitwidth 480",
        "sizes 4-3996 0", "styles R I B BI", "family T",
        "fonts %d %s" % (len(LJ4_FONTS), " ".join(f[0] for f in LJ4_FONTS)),
        "papersize letter", "postpro jovlj4", ""])}
    for name, src, weight, style, prop, face in LJ4_FONTS:
        font = ps_font(os.path.join(ps_dir, src))
        font.header[0] = "name " + name
        special = font.keyword("special") is not None
        extra = ["pclweight %d" % weight, "pclstyle %d" % style,
                 "pclproportional %d" % prop, "pcltypeface %d" % face]
        title = "%s: PCL typeface %d, metrics of %s" % (name, face, font.keyword("internalname").split()[1])
        files[name] = font_lines(title, extra, font,
                                 coder(special, LJ4_TEXT_SET, LJ4_SYMBOL_SET, cp1252), agl)
    return files


def lbp_files(ps_dir, agl):
    latin1 = text_bytes("latin-1", agl)
    latin1 = {n: b for n, b in latin1.items() if b < 127 or b >= 160}
    files = {"DESC": "\n".join([
        "# Canon LBP: 300 units to the inch, sizes in points; widths are",
        "# given at 240 points.",
        "# Generated by tools/gen_printer_devices.py; do not edit.",
        "res 300", "hor 1", "vert 1", "sizescale 1", "unitwidth 240",
        "sizes 1-999 0", "styles R I B BI", "family T",
        "fonts %d %s" % (len(LBP_FONTS), " ".join(f[0] for f in LBP_FONTS)),
        "papersize A4", "postpro jovlbp", ""])}
    for name, src, lbpname in LBP_FONTS:
        font = ps_font(os.path.join(ps_dir, src))
        font.header[0] = "name " + name
        special = font.keyword("special") is not None
        title = "%s: resident font %s, metrics of %s" % (name, lbpname, font.keyword("internalname").split()[1])
        files[name] = font_lines(title, ["lbpname " + lbpname], font,
                                 coder(special, LBP_TEXT_SET, LBP_SYMBOL_SET, latin1), agl)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--ps", default=os.path.join(ROOT, "font", "devps"))
    parser.add_argument("--agl", default=AGL)
    parser.add_argument("--out", default=os.path.join(ROOT, "font"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    agl = read_agl(args.agl)
    stale = False
    for device, files in (("devlj4", lj4_files(args.ps, agl)), ("devlbp", lbp_files(args.ps, agl))):
        directory = os.path.join(args.out, device)
        os.makedirs(directory, exist_ok=True)
        for name, text in files.items():
            path = os.path.join(directory, name)
            if args.check:
                try:
                    with open(path, encoding="latin-1") as f:
                        stale |= f.read() != text
                except FileNotFoundError:
                    stale = True
            else:
                with open(path, "w", encoding="latin-1") as f:
                    f.write(text)
    if args.check and stale:
        print("gen_printer_devices: font/devlj4 or font/devlbp is out of date", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
