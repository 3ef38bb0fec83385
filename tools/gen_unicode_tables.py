#!/usr/bin/env python3
"""Generate the glyph name and Unicode tables of libvemta.

Writes src/libs/libvemta/glyph_unicode_data.cpp (glyph names to Unicode
values and back), src/libs/libvemta/unicode_decompose_data.cpp (canonical
decompositions) and src/libs/libvemta/unicode_compose_data.cpp (the
decompositions read backwards: each full decomposition to the precomposed
character that canonical composition makes of it).  The data come from the
Unicode Character Database as installed by Debian's unicode-data package;
characters newer than Unicode 4.1 (DerivedAge.txt) and the Hangul syllables
are left out, and so are the characters that composition never makes
(Full_Composition_Exclusion in DerivedNormalizationProps.txt).

Run once after changing this script; the output is committed, so the build
does not need the package:

    tools/gen_unicode_tables.py [--ucd /usr/share/unicode] [--out DIR]
"""

import argparse
import os
import re
import sys

# Glyph names of two or more characters, grouped by value.
NAMED_GLYPHS = r"""
0022 dq; 0023 sh; 0024 Do; 0027 aq; 002B pl; 002F sl; 003D eq; 0040 at;
005B lB; 005C rs; 005D rB; 005E a^ ha; 005F ru ul; 0060 ga; 0066_0066 ff;
0066_0066_0069 Fi; 0066_0066_006C Fl; 0066_0069 fi; 0066_006C fl; 007B lC;
007C ba or; 007D rC; 007E a~ ti; 00A1 r!; 00A2 ct; 00A3 Po; 00A4 Cs;
00A5 Ye; 00A6 bb; 00A7 sc; 00A8 ad; 00A9 co; 00AA Of; 00AB Fo; 00AC no tno;
00AE rg; 00AF a-; 00B0 de; 00B1 +- t+-; 00B2 S2; 00B3 S3; 00B4 aa; 00B5 mc;
00B6 ps; 00B7 pc; 00B8 ac; 00B9 S1; 00BA Om; 00BB Fc; 00BC 14; 00BD 12;
00BE 34; 00BF r?; 00C6 AE; 00D0 -D; 00D7 mu tmu; 00D8 /O; 00DE TP; 00DF ss;
00E6 ae; 00F0 Sd; 00F7 di tdi; 00F8 /o; 00FE Tp; 0131 .i; 0132 IJ; 0133 ij;
0141 /L; 0142 /l; 0152 OE; 0153 oe; 0192 Fn; 02C7 ah; 02D8 ab; 02D9 a.;
02DA ao; 02DB ho; 02DD a"; 0391 *A; 0392 *B; 0393 *G; 0394 *D; 0395 *E;
0396 *Z; 0397 *Y; 0398 *H; 0399 *I; 039A *K; 039B *L; 039C *M; 039D *N;
039E *C; 039F *O; 03A0 *P; 03A1 *R; 03A3 *S; 03A4 *T; 03A5 *U; 03A6 *F;
03A7 *X; 03A8 *Q; 03A9 *W; 03B1 *a; 03B2 *b; 03B3 *g; 03B4 *d; 03B5 *e;
03B6 *z; 03B7 *y; 03B8 *h; 03B9 *i; 03BA *k; 03BB *l; 03BC *m; 03BD *n;
03BE *c; 03BF *o; 03C0 *p; 03C1 *r; 03C2 ts; 03C3 *s; 03C4 *t; 03C5 *u;
03C6 +f; 03C7 *x; 03C8 *q; 03C9 *w; 03D1 +h; 03D5 *f; 03D6 +p; 03F5 +e;
2010 hy; 2013 en; 2014 em; 2018 oq; 2019 cq; 201A bq; 201C lq; 201D rq;
201E Bq; 2020 dg; 2021 dd; 2022 bu; 2030 %0; 2032 fm; 2033 sd; 2039 fo;
203A fc; 203E rn; 2044 f/; 20AC eu Eu; 210F -h hbar; 2111 Im; 2118 wp;
211C Re; 2122 tm; 2135 Ah; 215B 18; 215C 38; 215D 58; 215E 78; 2190 <-;
2191 ua; 2192 ->; 2193 da; 2194 <>; 2195 va; 21B5 CR; 21D0 lA; 21D1 uA;
21D2 rA; 21D3 dA; 21D4 hA; 21D5 vA; 2200 fa; 2202 pd; 2203 te; 2205 es;
2207 gr; 2208 mo; 2209 nm; 220B st; 220F product; 2210 coproduct; 2211 sum;
2212 \- mi; 2213 -+; 2217 **; 221A sqrt sr; 221D pt; 221E if; 2220 /_;
2227 AN; 2228 OR; 2229 ca; 222A cu; 222B is integral; 2234 tf 3d; 223C ap;
2243 |=; 2245 =~; 2248 ~~ ~=; 2260 !=; 2261 ==; 2262 ne; 2264 <=; 2265 >=;
226A <<; 226B >>; 2282 sb; 2283 sp; 2284 nb; 2285 nc; 2286 ib; 2287 ip;
2295 c+; 2297 c*; 22A5 pp; 22C5 md; 2308 lc; 2309 rc; 230A lf; 230B rf;
239B parenlefttp; 239C parenleftex; 239D parenleftbt; 239E parenrighttp;
239F parenrightex; 23A0 parenrightbt; 23A1 bracketlefttp;
23A2 bracketleftex; 23A3 bracketleftbt; 23A4 bracketrighttp;
23A5 bracketrightex; 23A6 bracketrightbt; 23A7 bracelefttp;
23A8 braceleftmid; 23A9 braceleftbt; 23AA bv braceex braceleftex bracerightex;
23AB bracerighttp; 23AC bracerightmid; 23AD bracerightbt; 23AF an; 2502 br;
251D rk; 2525 lk; 256D lt; 256E rt; 256F rb; 2570 lb; 25A1 sq; 25CA lz;
25CB ci; 261C lh; 261E rh; 2660 SP; 2663 CL; 2665 HE; 2666 DI; 2713 OK;
27E8 la; 27E9 ra
"""

# Names given first to the brace pieces and later to the box drawing
# pieces; the later pairs replace these.
EARLY_PAIRS = [("lt", "23A7"), ("lk", "23A8"), ("lb", "23A9"),
               ("rt", "23AB"), ("rk", "23AC"), ("rb", "23AD")]

# Accent mark, its combining character, the letters it goes on.
ACCENTS = [
    ("`", 0x0300, "AEIOUaeiou"),
    ("'", 0x0301, "ACEIOUYaceiouy"),
    ("^", 0x0302, "AEIOUaeiou"),
    ("~", 0x0303, "ANOano"),
    (":", 0x0308, "AEIOUYaeiouy"),
    ("o", 0x030A, "Aa"),
    (",", 0x0327, "Cc"),
    ("v", 0x030C, "SZsz"),
]

# One-character names that do not stand for their own code point.
ASCII_EXCEPTIONS = {"-": "2010", "`": "2018", "'": "2019"}
ASCII_NON_NAMES = "[\\]"

# Values with several names: the name the reverse table gives.
PREFERRED = {
    "0022": "dq", "0023": "sh", "0024": "Do", "002B": "pl", "002F": "sl",
    "003D": "eq", "0040": "at", "005E": "ha", "005F": "ul", "007B": "lC",
    "007C": "ba", "007D": "rC", "007E": "ti", "00AC": "no", "00B1": "+-",
    "00D7": "mu", "00F7": "di", "2010": "hy", "2018": "oq", "2019": "cq",
    "20AC": "Eu", "210F": "-h", "2212": "mi", "221A": "sr", "222B": "is",
    "2234": "tf", "2248": "~~", "23AA": "bv",
}

# Reverse entries that do not follow the preferred-name rule: the two phi
# forms are crossed, the brace pieces keep their short names.
REVERSE_EXCEPTIONS = {
    "03C6": "*f", "03D5": "+f", "23A7": "lt", "23A8": "lk", "23A9": "lb",
    "23AB": "rt", "23AC": "rk", "23AD": "rb",
}
REVERSE_EXCLUDED = {"23A1", "23A3", "23A4", "23A6"}

UNICODE_VERSION = (4, 1)
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3


def hexcode(cp):
    return "%04X" % cp


def read_ages(ucd):
    """Code point ranges assigned in UNICODE_VERSION or earlier."""
    ranges = []
    with open(os.path.join(ucd, "DerivedAge.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cps, age = [field.strip() for field in line.split(";")]
            major, minor = (int(x) for x in age.split("."))
            if (major, minor) > UNICODE_VERSION:
                continue
            first, _, last = cps.partition("..")
            ranges.append((int(first, 16), int(last or first, 16)))
    return ranges


def read_decompositions(ucd):
    """Canonical one-step decompositions of the characters of 4.1."""
    ranges = read_ages(ucd)

    def old_enough(cp):
        return any(lo <= cp <= hi for lo, hi in ranges)

    decomp = {}
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            cp, mapping = int(fields[0], 16), fields[5].strip()
            if not mapping or mapping.startswith("<"):
                continue
            if HANGUL_FIRST <= cp <= HANGUL_LAST or not old_enough(cp):
                continue
            decomp[cp] = [int(x, 16) for x in mapping.split()]
    return decomp


def full_decomposition(cp, decomp):
    if cp not in decomp:
        return [cp]
    return [c for part in decomp[cp] for c in full_decomposition(part, decomp)]


def read_composition_exclusions(ucd):
    """Characters canonical composition never makes."""
    excluded = set()
    path = os.path.join(ucd, "DerivedNormalizationProps.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cps, prop = [field.strip() for field in line.split(";")[:2]]
            if prop != "Full_Composition_Exclusion":
                continue
            first, _, last = cps.partition("..")
            excluded.update(range(int(first, 16), int(last or first, 16) + 1))
    return excluded


def build_compositions(decomp, excluded):
    """Full decomposition (joined with '_') to its precomposed character."""
    compositions = {}
    for cp in sorted(decomp):
        if cp in excluded:
            continue
        parts = full_decomposition(cp, decomp)
        check(len(parts) > 1, "composite %04X of more than one part" % cp)
        key = "_".join(hexcode(c) for c in parts)
        check(key not in compositions, "one composite for " + key)
        compositions[key] = hexcode(cp)
    expected = {"0065_0302_0301": "1EBF", "0072_030C": "0159",
                "0049_0307": "0130", "0041_030A": "00C5",
                "0041_030A_0301": "01FA", "0055_0308_0304": "01D5"}
    for key, value in expected.items():
        check(compositions.get(key) == value, "composition of " + key)
    check("0915_093C" not in compositions, "excluded composite")
    return sorted(compositions.items(), key=lambda kv: int(kv[1], 16))


def glyph_pairs():
    """Glyph name to Unicode value pairs; a later pair replaces an earlier."""
    pairs = []
    for c in map(chr, range(0x21, 0x7F)):
        if c not in ASCII_NON_NAMES:
            pairs.append((c, ASCII_EXCEPTIONS.get(c, hexcode(ord(c)))))
    accented = []
    for mark, combining, letters in ACCENTS:
        for letter in letters:
            accented.append((mark + letter, ord(letter), combining))
    named = []
    for group in NAMED_GLYPHS.replace("\n", " ").split(";"):
        value, *names = group.split()
        named.extend((name, value) for name in names)
        if value == "23A7":
            named.extend(EARLY_PAIRS)  # the brace pieces, replaced later
    return pairs, accented, named


def compose(base, combining, decomp):
    matches = [cp for cp, d in decomp.items() if d == [base, combining]]
    if len(matches) != 1:
        sys.exit("no single precomposed form of %04X %04X" % (base, combining))
    return matches[0]


def check(cond, what):
    if not cond:
        sys.exit("check failed: " + what)


def build_tables(decomp):
    ascii_pairs, accented, named = glyph_pairs()
    pairs = list(ascii_pairs)
    pairs += [(name, hexcode(compose(base, comb, decomp)))
              for name, base, comb in accented]
    pairs += named
    check(len(pairs) == 437, "437 glyph pairs, got %d" % len(pairs))
    names = dict(pairs)
    check(len(names) == 431, "431 glyph names, got %d" % len(names))

    by_value = {}
    for name, value in names.items():
        by_value.setdefault(value, []).append(name)
    reverse = []
    for value in sorted(by_value):
        if value in REVERSE_EXCLUDED:
            continue
        candidates = by_value[value]
        if value in REVERSE_EXCEPTIONS:
            name = REVERSE_EXCEPTIONS[value]
        elif len(candidates) == 1:
            name = candidates[0]
        else:
            check(value in PREFERRED, "preferred name for " + value)
            name = PREFERRED[value]
        key = value
        if "_" not in value and int(value, 16) in decomp:
            key = "_".join(hexcode(c) for c in
                           full_decomposition(int(value, 16), decomp))
        reverse.append((key, name))
    check(len(reverse) == 393, "393 reverse pairs, got %d" % len(reverse))
    return pairs, reverse


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


HEADER = """\
// Generated by tools/gen_unicode_tables.py; do not edit.
#include "unicode_data.h"
"""


def write_pairs(out, array, count, pairs):
    out.write("\nextern const unicode_pair %s[] = {\n" % array)
    for key, value in pairs:
        out.write("  {%s, %s},\n" % (c_string(key), c_string(value)))
    out.write("};\nextern const int %s = %d;\n" % (count, len(pairs)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=os.path.join(root, "src/libs/libvemta"))
    args = parser.parse_args()

    decomp = read_decompositions(args.ucd)
    pairs, reverse = build_tables(decomp)
    decompositions = []
    for cp in sorted(decomp):
        parts = full_decomposition(cp, decomp)
        decompositions.append((hexcode(cp), "%d%s" % (
            len(parts), "_".join(hexcode(c) for c in parts))))
    check(len(decompositions) == 2032,
          "2032 decompositions, got %d" % len(decompositions))
    expected = {"00C0": "20041_0300", "01D5": "30055_0308_0304",
                "2FA1D": "12A600"}
    found = dict(decompositions)
    for key, value in expected.items():
        check(found.get(key) == value, "decomposition of " + key)
    check("AC00" not in found and "0041" not in found, "no decomposition")

    compositions = build_compositions(decomp,
                                      read_composition_exclusions(args.ucd))

    with open(os.path.join(args.out, "glyph_unicode_data.cpp"), "w") as out:
        out.write(HEADER)
        write_pairs(out, "glyph_to_unicode_list", "glyph_to_unicode_count",
                    pairs)
        write_pairs(out, "unicode_to_glyph_list", "unicode_to_glyph_count",
                    reverse)
    with open(os.path.join(args.out, "unicode_decompose_data.cpp"), "w") as out:
        out.write(HEADER)
        write_pairs(out, "unicode_decompose_list", "unicode_decompose_count",
                    decompositions)
    with open(os.path.join(args.out, "unicode_compose_data.cpp"), "w") as out:
        out.write(HEADER)
        write_pairs(out, "unicode_compose_list", "unicode_compose_count",
                    compositions)


if __name__ == "__main__":
    main()
