#!/usr/bin/env python3
"""Generate the font descriptions and DESC of the PostScript device.

Writes font/devps/DESC and one font description for each of the 35
standard PostScript fonts, from the AFM metrics of Debian's
fonts-urw-base35 package (metric-compatible with the standard fonts).  The
device's text encoding (font/devps/text.enc), its download list and its
prologue are written by hand; the text encoding is read here.

For each glyph of a font the description gives:
- the width, and the height and depth from the glyph's bounding box, in
  thousandths of an em (unitwidth 1000 at res 72000: one unit per 1/72000
  inch at one point); italic fonts also get italic corrections;
- the character type (1 descender, 2 ascender, 3 both);
- the code: the glyph's place in text.enc for the text fonts, in the
  font's own encoding for Symbol and ZapfDingbats, and from 256 on for
  glyphs outside it (the driver reaches those through subencodings);
- the PostScript glyph name;
- the system's glyph names for it, from the library's glyph-name tables
  (src/libs/libvemta/glyph_unicode_data.cpp and its decompositions), the
  Adobe Glyph List giving each PostScript name's Unicode value.

Run once after changing this script; the output is committed, so the build
needs neither package:

    tools/gen_ps_device.py [--afm DIR] [--agl FILE] [--out DIR] [--check]

With --check nothing is written: the status is 1 when the committed files
differ from what the script would write.
"""

import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIBVEMTA = os.path.join(ROOT, "src", "libs", "libvemta")
AFM_DIR = "/usr/share/fonts/type1/urw-base35"
AGL = "/usr/share/texlive/texmf-dist/fonts/map/glyphlist/glyphlist.txt"

# Device font name, AFM file, standard PostScript name.
FONTS = [
    ("TR", "NimbusRoman-Regular", "Times-Roman"),
    ("TI", "NimbusRoman-Italic", "Times-Italic"),
    ("TB", "NimbusRoman-Bold", "Times-Bold"),
    ("TBI", "NimbusRoman-BoldItalic", "Times-BoldItalic"),
    ("HR", "NimbusSans-Regular", "Helvetica"),
    ("HI", "NimbusSans-Italic", "Helvetica-Oblique"),
    ("HB", "NimbusSans-Bold", "Helvetica-Bold"),
    ("HBI", "NimbusSans-BoldItalic", "Helvetica-BoldOblique"),
    ("HNR", "NimbusSansNarrow-Regular", "Helvetica-Narrow"),
    ("HNI", "NimbusSansNarrow-Oblique", "Helvetica-Narrow-Oblique"),
    ("HNB", "NimbusSansNarrow-Bold", "Helvetica-Narrow-Bold"),
    ("HNBI", "NimbusSansNarrow-BoldOblique", "Helvetica-Narrow-BoldOblique"),
    ("CR", "NimbusMonoPS-Regular", "Courier"),
    ("CI", "NimbusMonoPS-Italic", "Courier-Oblique"),
    ("CB", "NimbusMonoPS-Bold", "Courier-Bold"),
    ("CBI", "NimbusMonoPS-BoldItalic", "Courier-BoldOblique"),
    ("NR", "C059-Roman", "NewCenturySchlbk-Roman"),
    ("NI", "C059-Italic", "NewCenturySchlbk-Italic"),
    ("NB", "C059-Bold", "NewCenturySchlbk-Bold"),
    ("NBI", "C059-BdIta", "NewCenturySchlbk-BoldItalic"),
    ("PR", "P052-Roman", "Palatino-Roman"),
    ("PI", "P052-Italic", "Palatino-Italic"),
    ("PB", "P052-Bold", "Palatino-Bold"),
    ("PBI", "P052-BoldItalic", "Palatino-BoldItalic"),
    ("AR", "URWGothic-Book", "AvantGarde-Book"),
    ("AI", "URWGothic-BookOblique", "AvantGarde-BookOblique"),
    ("AB", "URWGothic-Demi", "AvantGarde-Demi"),
    ("ABI", "URWGothic-DemiOblique", "AvantGarde-DemiOblique"),
    ("BMR", "URWBookman-Light", "Bookman-Light"),
    ("BMI", "URWBookman-LightItalic", "Bookman-LightItalic"),
    ("BMB", "URWBookman-Demi", "Bookman-Demi"),
    ("BMBI", "URWBookman-DemiItalic", "Bookman-DemiItalic"),
    ("ZCMI", "Z003-MediumItalic", "ZapfChancery-MediumItalic"),
    ("ZD", "D050000L", "ZapfDingbats"),
    ("S", "StandardSymbolsPS", "Symbol"),
]
# Fonts in their own encoding; the others are reencoded with text.enc.
# The special fonts are searched by the formatter for glyphs the current
# font lacks.
BUILT_IN_ENCODING = {"ZD", "S"}
SPECIAL_FONTS = {"S", "ZD"}

# PostScript names whose Adobe Glyph List value is not the glyph the
# system's names mean: the hyphen is the typographic hyphen, and the
# symbol font's Greek letters are letters, not the signs of the same look.
UNICODE_OVERRIDES = {"hyphen": "2010"}
SYMBOL_OVERRIDES = {"Delta": "0394", "Omega": "03A9", "mu": "03BC"}
# Glyphs of the symbol font that also stand for brackets the font lacks:
# the angle brackets for the mathematical ones, and the corner pieces of
# the square brackets for floors and ceilings.
SYMBOL_EXTRA_NAMES = {"angleleft": ["la"], "angleright": ["ra"],
                      "bracketlefttp": ["lc"], "bracketrighttp": ["rc"],
                      "bracketleftbt": ["lf"], "bracketrightbt": ["rf"]}
# The pieces that delimiters are built up from.  Their heights and depths
# stop PIECE_OVERLAP short of their ink, so that pieces stacked by their
# heights and depths overlap where they join instead of leaving a hairline
# between them.  (Their widths stay the font's advances, which the driver
# relies on; zudrc widens the parentheses, whose ink runs beyond them.)
BUILT_UP_PIECES = {
    "parenlefttp", "parenleftex", "parenleftbt",
    "parenrighttp", "parenrightex", "parenrightbt",
    "bracketlefttp", "bracketleftex", "bracketleftbt",
    "bracketrighttp", "bracketrightex", "bracketrightbt",
    "bracelefttp", "braceleftmid", "braceleftbt", "braceex",
    "bracerighttp", "bracerightmid", "bracerightbt",
}
PIECE_OVERLAP = 10
# The dingbats of codes 33 to 126 of ZapfDingbats' own encoding are those
# of Unicode's Dingbats block from U+2701 on, but for a few that Unicode had
# elsewhere already.
DINGBAT_ELSEWHERE = {0x25: "260E", 0x2A: "261B", 0x2B: "261E", 0x48: "2605",
                     0x6C: "25CF", 0x6E: "25A0", 0x73: "25B2", 0x74: "25BC",
                     0x75: "25C6", 0x77: "25D7"}


def dingbat_value(code):
    if 0x21 <= code <= 0x7E:
        return DINGBAT_ELSEWHERE.get(code, "%04X" % (0x2700 + code - 0x20))
    return None


LIGATURES = [("ff", "ff"), ("fi", "fi"), ("fl", "fl"), ("ffi", "ffi"),
             ("ffl", "ffl")]
LIGATURE_VALUES = {"FB00": "0066_0066", "FB01": "0066_0069",
                   "FB02": "0066_006C", "FB03": "0066_0066_0069",
                   "FB04": "0066_0066_006C"}

DESC = """\
# The PostScript device: 72000 basic units to the inch, sizes in
# thousandths of a point; widths are given at one point (unitwidth 1000).
# Generated by tools/gen_ps_device.py; do not edit.
res 72000
hor 1
vert 1
sizescale 1000
unitwidth 1000
sizes 1000-10000000 0
styles R I B BI
family T
fonts 2 S ZD
tcommand
papersize letter
postpro jovps
print lpr
"""


def read_c_pairs(path, table):
    text = open(path, encoding="utf-8").read()
    body = text.split(table + "[] = {", 1)[1].split("};", 1)[0]
    pairs = []
    for a, b in re.findall(r'\{"((?:[^"\\]|\\.)*)", "((?:[^"\\]|\\.)*)"\}',
                           body):
        pairs.append((a.replace('\\"', '"').replace("\\\\", "\\"),
                      b.replace('\\"', '"').replace("\\\\", "\\")))
    return pairs


class GlyphNames:
    """The library's glyph names of Unicode values, as the formatter
    canonicalises them."""

    def __init__(self):
        data = os.path.join(LIBVEMTA, "glyph_unicode_data.cpp")
        self.names_of = {}
        for name, value in read_c_pairs(data, "glyph_to_unicode_list"):
            self.names_of.setdefault(value, []).append(name)
        self.name_of = dict(read_c_pairs(data, "unicode_to_glyph_list"))
        decomp = os.path.join(LIBVEMTA, "unicode_decompose_data.cpp")
        self.decomposed = {k: v[1:] for k, v in read_c_pairs(
            decomp, "unicode_decompose_list")}
        self.value_of = {n: v for v, ns in self.names_of.items() for n in ns}

    def names(self, value):
        """The names of a value: the canonical one first."""
        key = self.decomposed.get(value, value)
        first = self.name_of.get(key)
        if first is None:
            first = "u" + key
        result = [first]
        for v in (value, key):
            for n in sorted(self.names_of.get(v, [])):
                if n not in result:
                    result.append(n)
        return result


def read_agl(path):
    agl = {}
    for line in open(path, encoding="utf-8"):
        if line.startswith("#") or ";" not in line:
            continue
        name, values = line.strip().split(";")
        if " " not in values:
            agl[name] = values
    return agl


def is_private(value):
    return "_" not in value and 0xE000 <= int(value, 16) <= 0xF8FF


def unicode_value(psname, agl, names, special):
    overrides = SYMBOL_OVERRIDES if special else {}
    if psname in overrides:
        return overrides[psname]
    if psname in UNICODE_OVERRIDES:
        return UNICODE_OVERRIDES[psname]
    value = agl.get(psname)
    m = re.fullmatch(r"uni([0-9A-F]{4})", psname) or \
        re.fullmatch(r"u([0-9A-F]{4,6})", psname)
    if value is None and m:
        value = m.group(1)
    if value in LIGATURE_VALUES:
        return LIGATURE_VALUES[value]
    # The pieces of big brackets have names of their own in the library.
    if (value is None or is_private(value)) and len(psname) > 1 \
            and psname in names.value_of:
        return names.value_of[psname]
    return value


def read_encoding(path):
    codes = {}
    for number, line in enumerate(open(path, encoding="ascii"), 1):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        codes.setdefault(words[0], int(words[1]))
    return codes


def read_afm(path):
    afm = {"glyphs": [], "kerns": [], "ItalicAngle": 0.0, "XHeight": 450,
           "IsFixedPitch": "false"}
    for line in open(path, encoding="latin-1"):
        words = line.split()
        if not words:
            continue
        if words[0] in ("ItalicAngle", "XHeight"):
            afm[words[0]] = float(words[1])
        elif words[0] == "IsFixedPitch":
            afm["IsFixedPitch"] = words[1]
        elif words[0] == "C":
            fields = dict(f.strip().split(None, 1)
                          for f in line.split(";") if f.strip())
            bbox = [int(float(x)) for x in fields["B"].split()]
            afm["glyphs"].append((fields["N"], int(fields["C"]),
                                  int(float(fields["WX"])), bbox))
        elif words[0] == "KPX":
            afm["kerns"].append((words[1], words[2], int(float(words[3]))))
    return afm


def char_type(bbox, xheight):
    t = 0
    if bbox[1] < -10:
        t |= 1
    if bbox[3] > xheight + 10:
        t |= 2
    return t


def metrics(width, bbox, italic):
    height, depth = max(bbox[3], 0), max(-bbox[1], 0)
    fields = [width, height, depth]
    if italic:
        ic, lic = max(bbox[2] - width, 0), max(-bbox[0], 0)
        if ic or lic:
            fields += [ic, lic]
    return ",".join(str(f) for f in fields)


def overlapping_pieces(glyphs):
    """The glyphs with the pieces of built-up delimiters made to overlap
    where they join (BUILT_UP_PIECES)."""
    return [(psn, code, width,
             [bbox[0], bbox[1] + PIECE_OVERLAP, bbox[2], bbox[3] - PIECE_OVERLAP]
             if psn in BUILT_UP_PIECES else bbox)
            for psn, code, width, bbox in glyphs]


def font_lines(name, afm_name, psname, afm, encoding, agl, names):
    builtin = name in BUILT_IN_ENCODING
    italic = afm["ItalicAngle"] != 0
    glyphs = [g for g in afm["glyphs"] if g[0] != ".notdef"]
    if name == "S":
        glyphs = overlapping_pieces(glyphs)
    if builtin:
        encoded = {g[0]: g[1] for g in glyphs if g[1] >= 0}
    else:
        encoded = {g[0]: encoding[g[0]] for g in glyphs if g[0] in encoding}
    # Encoded glyphs first, so that they get the names two glyphs share.
    glyphs.sort(key=lambda g: (g[0] not in encoded,
                               encoded.get(g[0], 0)))
    widths = {g[0]: g[2] for g in glyphs}
    lines = ["# %s (%s metrics)" % (psname, afm_name),
             "# Generated by tools/gen_ps_device.py; do not edit.",
             "name " + name, "internalname " + psname]
    if italic:
        lines.append("slant %g" % -afm["ItalicAngle"])
    if "space" in widths:
        lines.append("spacewidth %d" % widths["space"])
    if name in SPECIAL_FONTS:
        lines.append("special")
    present = {g[0] for g in glyphs}
    if afm["IsFixedPitch"] != "true":
        ligs = [lig for ps, lig in LIGATURES if ps in present]
        if ligs:
            lines.append("ligatures " + " ".join(ligs) + " 0")
    if not builtin:
        lines.append("encoding text.enc")
    used = set()
    next_code = 256
    entries = []   # the lines of each glyph
    primary = {}
    entry_of_value = {}
    for psn, _, width, bbox in glyphs:
        if psn in encoded:
            code = encoded[psn]
        else:
            code = next_code
            next_code += 1
        if psn == "space":
            glyph_names = ["space"]
        else:
            if name == "ZD":
                value = dingbat_value(code)
            else:
                value = unicode_value(psn, agl, names, name == "S")
            glyph_names = names.names(value) if value else []
        if name == "S":
            glyph_names = glyph_names + SYMBOL_EXTRA_NAMES.get(psn, [])
        glyph_names = [n for n in glyph_names if n not in used]
        if not builtin and 160 <= code <= 255:
            glyph_names.append("char%d" % code)
        used.update(glyph_names)
        first = glyph_names[0] if glyph_names else "---"
        if first != "---":
            primary[psn] = first
        if psn != "space" and value:
            entry_of_value.setdefault(value, len(entries))
        entries.append(["%s\t%s\t%d\t%d\t%s" % (
            first, metrics(width, bbox, italic),
            char_type(bbox, afm["XHeight"]), code, psn)]
            + ['%s\t"' % n for n in glyph_names[1:]])
    # A printable ASCII character that no glyph is named by yet names the
    # glyph of its value, as the character stands in the input.
    for c in range(0x21, 0x7F):
        value = "%04X" % c
        if chr(c) not in used and value in entry_of_value:
            entries[entry_of_value[value]].append('%s\t"' % chr(c))
    kerns = ["%s\t%s\t%d" % (primary[a], primary[b], k)
             for a, b, k in afm["kerns"]
             if k != 0 and a in primary and b in primary]
    if kerns:
        lines.append("kernpairs")
        lines.extend(kerns)
    lines.append("charset")
    lines.extend(line for entry in entries for line in entry)
    return lines


def generate(args):
    """The files to write: path relative to the output directory, text."""
    names = GlyphNames()
    agl = read_agl(args.agl)
    out_dir = os.path.join(args.out, "devps")
    encoding = read_encoding(os.path.join(ROOT, "font", "devps", "text.enc"))
    files = {"DESC": DESC}
    for name, afm_name, psname in FONTS:
        afm = read_afm(os.path.join(args.afm, afm_name + ".afm"))
        lines = font_lines(name, afm_name, psname, afm, encoding, agl, names)
        files[name] = "\n".join(lines) + "\n"
    return out_dir, files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--afm", default=AFM_DIR)
    parser.add_argument("--agl", default=AGL)
    parser.add_argument("--out", default=os.path.join(ROOT, "font"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    out_dir, files = generate(args)
    stale = []
    for name, text in files.items():
        path = os.path.join(out_dir, name)
        if args.check:
            try:
                old = open(path, encoding="ascii").read()
            except OSError:
                old = None
            if old != text:
                stale.append(path)
            continue
        os.makedirs(out_dir, exist_ok=True)
        with open(path, "w", encoding="ascii") as f:
            f.write(text)
    for path in stale:
        print("%s: out of date" % path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
