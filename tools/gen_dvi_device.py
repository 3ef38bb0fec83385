#!/usr/bin/env python3
"""Generate the DVI device: DESC and Computer Modern font descriptions.

The fonts are TeX's Computer Modern (and the AMS symbol fonts), whose TFM
files and Type 1 renderings come with Debian's texlive-base.  For each font
this script writes a map file (font/devdvi/generate/<tfm>.map) giving the
system's glyph names of the font's codes, taken from the glyph names of the
Type 1 font's built-in encoding through the Adobe Glyph List and the
library's glyph-name tables (as tools/gen_ps_device.py names PostScript
glyphs); then sadrin turns the TFM file and the map into the font
description, with the TeX font's checksum and design size.

Each text font has two companions of the same design, also in
texlive-base: the European-encoding font (EC, the T1 encoding) and the
text companion font (TC, the TS1 encoding), named through the encoding
files of those layouts.  wedl/dvi-chars.wedl makes them the text font's
special fonts, and their maps name only the glyphs that no Computer Modern
font has and dvi-chars.wedl does not build, so that none of those changes.

    tools/gen_dvi_device.py [--sadrin PROGRAM] [--out DIR]

sadrin defaults to build/bin/sadrin. The output is committed, so the build
needs neither texlive nor sadrin.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)
import gen_ps_device  # noqa: E402  (the glyph-name rules of our devices)

# Device font name, TeX font, special font, slant letter for sadrin (-k).
FONTS = [
    ("R", "cmr10", False, None),
    ("I", "cmti10", False, None),
    ("B", "cmbx10", False, None),
    ("BI", "cmbxti10", False, None),
    ("CW", "cmtt10", False, None),
    ("HR", "cmss10", False, None),
    ("HI", "cmssi10", False, None),
    ("HB", "cmssbx10", False, None),
    ("MI", "cmmi10", True, 127),
    ("S", "cmsy10", True, 48),
    ("EX", "cmex10", True, None),
    ("SA", "msam10", True, None),
    ("SB", "msbm10", True, None),
]

# The companions of the text fonts: device font name, TeX font, the
# encoding file that names its codes.  DESC mounts them after FONTS.
T1_ENC, TS1_ENC = "tex256.enc", "q-ts1-uni.enc"
COMPANIONS = [(prefix + name, tex % style, enc)
              for prefix, tex, enc in (("EC", "ec%s1000", T1_ENC),
                                       ("TC", "tc%s1000", TS1_ENC))
              for name, style in (("R", "rm"), ("I", "ti"), ("B", "bx"),
                                  ("BI", "bi"), ("CW", "tt"), ("HR", "ss"),
                                  ("HI", "si"), ("HB", "sx"))]

# Codes of the T1 layout whose glyph is not the character its encoding
# name says: the compound word mark, the zero that follows a percent sign
# to make a per-thousand sign, and the visible space.
T1_PIECES = {23, 24, 32}

# Glyph names of the TeX fonts that the Adobe Glyph List does not know,
# with their Unicode values.
TEX_NAMES = {
    "prime": "2032", "floorleft": "230A", "floorright": "230B",
    "ceilingleft": "2308", "ceilingright": "2309", "angbracketleft": "27E8",
    "angbracketright": "27E9", "bardbl": "2225", "arrowbothv": "2195",
    "arrowdblbothv": "21D5", "mapsto": "21A6", "owner": "220B",
    "triangle": "25B3", "triangleinv": "25BD", "similarequal": "2243",
    "lessmuch": "226A", "greatermuch": "226B", "precedesequal": "2AAF",
    "followsequal": "2AB0", "follows": "227B", "equivasymptotic": "224D",
    "diamondmath": "22C4", "circleminus": "2296", "circledivide": "2298",
    "circledot": "2299", "circlecopyrt": "25EF", "arrownortheast": "2197",
    "arrowsoutheast": "2198", "arrownorthwest": "2196",
    "arrowsouthwest": "2199", "Rfractur": "211C", "Ifractur": "2111",
    "latticetop": "22A4", "unionmulti": "228E", "turnstileleft": "22A2",
    "turnstileright": "22A3", "wreathproduct": "2240", "unionsq": "2294",
    "intersectionsq": "2293", "subsetsqequal": "2291",
    "supersetsqequal": "2292", "epsilon1": "03B5", "pi1": "03D6",
    "rho1": "03F1", "star": "22C6", "flat": "266D", "natural": "266E",
    "sharp": "266F", "triangleright": "25B9", "triangleleft": "25C3",
    "arrowhookleft": "21A9", "arrowhookright": "21AA", "lscript": "2113",
}

# Glyphs of the extension font that no character stands for, named as
# the equation preprocessor asks for them: the pieces of tall bars, and
# the sized delimiters of the chain it tries before it builds one from
# pieces (big, Big, bigg, Bigg as sizes 0 to 3).
EXTENSION_NAMES = {"vextendsingle": "barex", "vextenddouble": "bardblex"}
for _size, _tex in enumerate(("big", "Big", "bigg", "Bigg")):
    for _tex_name, _name in (("parenleft", "parenleft"), ("parenright", "parenright"),
                             ("bracketleft", "bracketleft"),
                             ("bracketright", "bracketright"),
                             ("braceleft", "braceleft"), ("braceright", "braceright"),
                             ("floorleft", "floorleft"), ("floorright", "floorright"),
                             ("ceilingleft", "ceilingleft"),
                             ("ceilingright", "ceilingright"),
                             ("angbracketleft", "angleleft"),
                             ("angbracketright", "angleright")):
        EXTENSION_NAMES[_tex_name + _tex] = "%s%d" % (_name, _size)

DESC = """\
# The DVI device: 57816 units to the inch (1/800 of a TeX point), sizes
# in hundredths of a point; font widths are TeX fix_words (unitwidth
# 131072).
# Generated by tools/gen_dvi_device.py; do not edit.
res 57816
hor 1
vert 1
unitwidth 131072
sizescale 100
sizes 500-100000 0
fonts %d %s
tcommand
papersize letter
postpro jovdvi
"""


def kpsewhich(name):
    return subprocess.run(["kpsewhich", name], capture_output=True, text=True,
                          check=True).stdout.strip()


def pfb_encoding(path):
    """code -> PostScript glyph name, from a Type 1 font's clear text."""
    data = open(path, "rb").read()
    if data[:2] == b"\x80\x01":
        length = int.from_bytes(data[2:6], "little")
        text = data[6:6 + length].decode("latin-1")
    else:
        text = data.decode("latin-1")
    return {int(code): name
            for code, name in re.findall(r"dup (\d+) */(\S+) put", text)}


def enc_encoding(path):
    """code -> PostScript glyph name, from a PostScript encoding file."""
    text = re.sub(r"%.*", "", open(path, encoding="latin-1").read())
    body = text[text.index("[") + 1:text.index("]")]
    return {code: name for code, name in enumerate(re.findall(r"/(\S+)", body))
            if name != ".notdef"}


def tfm_codes(path):
    """The codes a TFM file has characters for (width index not 0)."""
    data = open(path, "rb").read()
    word = lambda i: int.from_bytes(data[2 * i:2 * i + 2], "big")
    lh, bc, ec = word(1), word(2), word(3)
    info = 24 + 4 * lh
    return {c for c in range(bc, ec + 1) if data[info + 4 * (c - bc)] != 0}


def map_lines(tfm, encoding, agl, names, special, source, taken=frozenset()):
    """The map file of a font; names in `taken' are left out, and so are
    codes left without a name."""
    lines = ["# The glyph names of %s's codes, from the glyph names of its" % tfm,
             "# %s; the last name on a line is the primary one." % source,
             "# Generated by tools/gen_dvi_device.py; do not edit."]
    rows = []
    for code in sorted(encoding):
        psname = encoding[code]
        if special and psname in EXTENSION_NAMES:
            rows.append((code, None, [EXTENSION_NAMES[psname]]))
            continue
        # Greek Delta, Omega and mu are letters in every TeX font.
        value = gen_ps_device.unicode_value(psname, agl, names, True) \
            or TEX_NAMES.get(psname)
        if value is None or gen_ps_device.is_private(value):
            continue
        rows.append((code, value, list(reversed(names.names(value)))))
    # A printable ASCII character that no glyph is named by yet names the
    # glyph of its value, as the character stands in the input.
    used = {name for _, _, row_names in rows for name in row_names}
    for c in range(0x21, 0x7F):
        for _, value, row_names in rows:
            if chr(c) not in used and value == "%04X" % c:
                row_names.insert(0, chr(c))
                used.add(chr(c))
    for code, _, row_names in rows:
        row_names = [n for n in row_names if n not in taken]
        if row_names:
            lines.append("%d %s" % (code, " ".join(row_names)))
    return "\n".join(lines) + "\n"


def built_names(path):
    """The glyph names that a file of fallback characters defines."""
    found = set()
    for line in open(path):
        m = re.match(r"\.do fchar (\\\[([^]]+)\]|(\S))\s", line)
        if m:
            found.add(m.group(2) or m.group(3))
    return found


def map_names(map_text):
    """Every glyph name of a map file."""
    return {name for line in map_text.splitlines() if not line.startswith("#")
            for name in line.split()[1:]}


def write_font(args, device, name, tfm, map_text, special, skewchar):
    """The map file and, through sadrin, the font description."""
    map_path = os.path.join(device, "generate", tfm + ".map")
    with open(map_path, "w") as f:
        f.write(map_text)
    command = [args.sadrin]
    if special:
        command.append("-s")
    if skewchar is not None:
        command += ["-k", str(skewchar)]
    # sadrin names the font after its output operand: run it where the
    # operand is the bare font name.
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(command + [kpsewhich(tfm + ".tfm"), map_path, name],
                       cwd=scratch, check=True)
        text = open(os.path.join(scratch, name)).read()
    with open(os.path.join(device, name), "w") as f:
        f.write("# %s: the TeX font %s.\n# Generated by tools/gen_dvi_device.py with sadrin; do not edit.\n" % (name, tfm))
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sadrin", default=os.path.join(ROOT, "build", "bin", "sadrin"))
    parser.add_argument("--agl", default=gen_ps_device.AGL)
    parser.add_argument("--out", default=os.path.join(ROOT, "font"))
    args = parser.parse_args()
    agl = gen_ps_device.read_agl(args.agl)
    names = gen_ps_device.GlyphNames()
    device = os.path.join(os.path.abspath(args.out), "devdvi")
    os.makedirs(os.path.join(device, "generate"), exist_ok=True)
    mounted = [f[0] for f in FONTS] + [f[0] for f in COMPANIONS]
    with open(os.path.join(device, "DESC"), "w") as f:
        f.write(DESC % (len(mounted), " ".join(mounted)))
    taken = built_names(os.path.join(ROOT, "wedl", "dvi-chars.wedl"))
    for name, tfm, special, skewchar in FONTS:
        # The Type 1 fonts repeat some glyphs at codes the TeX font lacks.
        codes = tfm_codes(kpsewhich(tfm + ".tfm"))
        encoding = {c: n for c, n in pfb_encoding(kpsewhich(tfm + ".pfb")).items()
                    if c in codes}
        text = map_lines(tfm, encoding, agl, names, special, "Type 1 font")
        taken |= map_names(text)
        write_font(args, device, name, tfm, text, special, skewchar)
    for name, tfm, enc in COMPANIONS:
        codes = tfm_codes(kpsewhich(tfm + ".tfm"))
        if enc == T1_ENC:
            codes -= T1_PIECES
        encoding = {c: n for c, n in enc_encoding(kpsewhich(enc)).items()
                    if c in codes}
        text = map_lines(tfm, encoding, agl, names, False,
                         "layout's encoding file %s" % enc, taken)
        write_font(args, device, name, tfm, text, True, None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
