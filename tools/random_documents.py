"""Random documents that change, in the middle of paragraphs and lines, what
the formatter's fast paths assume stays fixed.

document(seed) gives the same document for the same seed: text of words
rich in kern pairs, ligatures and hyphen points, broken by request lines
(after a line ending in the continuation escape, in the middle of a word)
and escapes that change the font, family, style, zoom, size, emboldening,
constant spacing, colours, translations and character definitions, the
escape and control characters, the hyphenation settings and the soft
hyphen character, the space sizes, the line length, adjustment, filling and
centring and the tab stops; with page traps that fire in the middle of
paragraphs and change such settings, input-line and diversion traps, and
diversions and boxes read back at another line length.  The generator
keeps track of the escape and control characters it set, so that the
escapes and requests it writes after a change are still read as such.
"""

import random

# Words with kern pairs, ligatures, hyphen points and sentence ends.
WORDS = (
    "office affluent fluffier baffling shuffle waffle efficient difficult "
    "fjord ff fi fl ffi ffl AVATAR WAVE To Tu Yo VA LT AV Wa Ty Te fox "
    "typesetting hyphenation paragraph supercalifragilistic extraordinary "
    "the of and a in that is was he for it with as his on be at by "
    "international misunderstanding characteristically responsibilities "
    "quick brown jumps over lazy dog. Hello, world! end? (aside) "
    "\"quoted\" 'single' x-ray e.g. 1234 3.14 A.V. T.T."
).split()
FONTS = ("R", "I", "B", "BI", "P", "1", "2", "3", "4", "CR", "HB", "TI")
ZOOM_FONTS = ("R", "I", "B", "BI")
FAMILIES = ("T", "H", "C", "N", "P", "A")
COLORS = ("red", "blue", "green", "black", "magenta", "")
SIZES = ("10", "12", "8", "+2", "-1", "14", "9.5", "")
CHARS = "abcdefghijklmnopqrstuvwxyzAVTWfil-"
ESCAPE_CHARS = "\\@!~"
CONTROL_CHARS = ".#"


class Document:
    """One document being written, with the escape and control characters
    in force."""

    def __init__(self, rng):
        self.rng = rng
        self.lines = []
        self.esc = "\\"  # None: escapes off
        self.cc = "."
        self.diversions = []  # open diversions and boxes, innermost last
        self.filled = []      # diversions that can be read back
        self.fill = True

    def choice(self, seq):
        return self.rng.choice(seq)

    def chance(self, p):
        return self.rng.random() < p

    def request(self, text):
        self.lines.append(self.cc + text)

    def e(self, text):
        """The escape text (after the escape character), or nothing while
        escapes are off."""
        return self.esc + text if self.esc is not None else ""

    # Text.

    def word(self):
        if self.chance(0.12):
            return "".join(self.choice(CHARS) for _ in range(self.rng.randint(1, 14)))
        return self.choice(WORDS)

    def inline_escape(self):
        if self.esc is None:
            return ""
        r = self.rng.random()
        if r < 0.2:
            return self.e("f[%s]" % self.choice(FONTS + ("",)))
        if r < 0.3:
            return self.e("s[%s]" % self.choice(SIZES[:-1] + ("0",)))
        if r < 0.38:
            return self.e("m[%s]" % self.choice(COLORS))
        if r < 0.42:
            return self.e("M[%s]" % self.choice(COLORS))
        if r < 0.5:
            return self.e("%")
        if r < 0.56:
            return self.e("&")
        if r < 0.6:
            return self.e("h'%dp'" % self.rng.randint(-6, 20))
        if r < 0.65:
            return self.e(self.choice(("~", "0", "|", "^", ":", ")", "/", ",")))
        if r < 0.7:
            return self.e(self.choice(("[hy]", "[fi]", "[em]", "-", "[ff]", "[Fl]")))
        if r < 0.74:
            return self.e("t") if self.chance(0.5) else "\t"
        if r < 0.78:
            return self.e("H'%s'" % self.choice(("+2", "-1", "0", "14")))
        if r < 0.81:
            return self.e("S'%d'" % self.rng.randint(-10, 10))
        if r < 0.84:
            return self.e("o'%s%s'" % (self.choice(CHARS), self.choice(CHARS)))
        if r < 0.87:
            return self.e("z%s" % self.choice(CHARS))
        if r < 0.9:
            return self.e("*[ww]")
        if r < 0.93:
            return self.e("v'%dp'" % self.rng.randint(-3, 3))
        if r < 0.96:
            return self.e("k[kk]") + self.word() + self.e("h'|%sn[kk]u'" % self.esc)
        return self.e("F[%s]" % self.choice(FAMILIES))

    def text_line(self):
        parts = []
        for _ in range(self.rng.randint(1, 12)):
            w = self.word()
            if self.chance(0.25):
                cut = self.rng.randint(0, len(w))
                w = w[:cut] + self.inline_escape() + w[cut:]
            parts.append(w)
        line = (" " * self.choice((1, 1, 1, 2))).join(parts)
        if line.startswith((".", "'", self.cc)):
            line = self.e("&") + line
        # A continuation: the requests that follow change things in the
        # middle of the word.
        if self.esc is not None and self.chance(0.25):
            line += self.e("c")
        self.lines.append(line)

    # Requests that change the settings.

    def setting(self):
        rng = self.rng
        r = rng.random()
        if r < 0.07:
            self.request("ft %s" % self.choice(FONTS + ("",)))
        elif r < 0.1:
            self.request("fam %s" % self.choice(FAMILIES))
        elif r < 0.12:
            self.request("sty %d %s" % (rng.randint(1, 4), self.choice(("R", "I", "B", "BI"))))
        elif r < 0.17:
            self.request("fzoom %s %s" % (self.choice(ZOOM_FONTS),
                                          self.choice(("0", "500", "1500", "2000", "2", ""))))
        elif r < 0.22:
            self.request("ps %s" % self.choice(SIZES))
        elif r < 0.25:
            self.request("bd %s %s" % (self.choice(ZOOM_FONTS), self.choice(("3", "1", ""))))
        elif r < 0.28:
            self.request("cs %s %s" % (self.choice(ZOOM_FONTS), self.choice(("20", "36", "24 12", ""))))
        elif r < 0.3:
            self.request("tkf %s 1 1 2 2" % self.choice(ZOOM_FONTS) if self.chance(0.5)
                         else "tkf %s 0 0 0 0" % self.choice(ZOOM_FONTS))
        elif r < 0.34:
            self.request("%s %s" % (self.choice(("gcolor", "fcolor", "color")),
                                    self.choice(COLORS) if self.chance(0.8) else "0"))
        elif r < 0.38:
            a, b = self.choice(CHARS), self.choice(CHARS)
            self.request("tr %s%s" % (a, b if self.chance(0.6) else a))
        elif r < 0.41:
            c = self.choice(CHARS)
            if self.chance(0.6):
                self.request("char %s %s" % (c, self.choice(("[Z]", "xy", "\\[hy]", "\\f[B]q\\f[]"))))
            else:
                self.request("rchar %s" % c)
        elif r < 0.43:
            self.request("cflags %d %s" % (self.choice((0, 2, 4, 8, 32)), self.choice(CHARS)))
        elif r < 0.47:
            self.escape_or_control()
        elif r < 0.55:
            self.hyphenation()
        elif r < 0.6:
            self.request("ss %d %s" % (rng.randint(0, 40), self.choice(("", "0", "12", "30"))))
        elif r < 0.65:
            self.request("ll %s" % self.choice(("4i", "3i", "2i", "1.5i", "+0.5i", "-0.3i", "5c", ".")))
        elif r < 0.7:
            self.request(self.choice(("ad l", "ad r", "ad c", "ad b", "ad n", "ad", "na")))
        elif r < 0.74:
            self.request(self.choice(("nf", "fi")))
        elif r < 0.77:
            self.request("ce %d" % rng.randint(0, 3))
        elif r < 0.8:
            stops = " ".join("%s%s" % (self.choice(("0.5i", "1i", "+1i", "2.2i", "30n")),
                                       self.choice(("", "R", "C", "L")))
                             for _ in range(rng.randint(0, 3)))
            self.request("ta %s" % stops)
        elif r < 0.82:
            self.request("%s %s" % (self.choice(("tc", "lc")), self.choice(("", ".", "-", "x"))))
        elif r < 0.85:
            self.request(self.choice(("kern 0", "kern 1", "lg 0", "lg 1", "lg 2")))
        elif r < 0.88:
            self.request(self.choice(("in +0.3i", "in", "in 1i", "ti 0.5i", "ti -0.2i")))
        elif r < 0.9:
            self.request(self.choice(("ev 1", "ev", "ev x", "evc 0")))
        elif r < 0.93:
            self.request(self.choice(("br", "sp", "sp 0.5v", "ne 3", "ns", "rs")))
        elif r < 0.96:
            self.request(self.choice(("ls 2", "ls 1", "vs +2p", "vs 12p", "pvs 2p", "pvs 0")))
        else:
            self.request(self.choice(("sentchar .?", "sentchar .", "transchar \"'", "nm 1", "nm", "nn 2")))

    def escape_or_control(self):
        r = self.rng.random()
        if r < 0.35:
            c = self.choice(ESCAPE_CHARS)
            self.request("ec %s" % c if c != "\\" else "ec")
            self.esc = c
        elif r < 0.5:
            self.request("eo")
            self.esc = None
        elif r < 0.6:
            if self.esc is None:
                self.request("ec")
                self.esc = "\\"
        else:
            c = self.choice(CONTROL_CHARS)
            self.request("cc %s" % c if c != "." else "cc")
            self.cc = c

    def hyphenation(self):
        rng = self.rng
        r = rng.random()
        if r < 0.35:
            self.request("hy %d" % self.choice((0, 1, 2, 4, 8, 12, 16, 20, 6, 1)))
        elif r < 0.45:
            self.request("nh")
        elif r < 0.55:
            self.request("shc %s" % self.choice(("-", "\\[em]", "x", "", "\\[hy]", "=")))
        elif r < 0.62:
            self.request("hc %s" % self.choice(("^", "", "%")))
        elif r < 0.7:
            self.request("hym %s" % self.choice(("0", "1i", "0.3i", "2m")))
        elif r < 0.78:
            self.request("hys %s" % self.choice(("0", "1m", "0.1i")))
        elif r < 0.86:
            self.request("hlm %d" % self.choice((-1, 0, 1, 2)))
        elif r < 0.92:
            self.request("hla %s" % self.choice(("en", "xx", "")))
        else:
            self.request("hw in-ter-na-tion-al of-fice af-flu-ent")

    # Diversions.

    def diversion(self):
        if self.diversions and self.chance(0.6):
            kind = self.diversions.pop()
            self.request("di" if kind in ("di", "da") else "box")
            if self.chance(0.7):
                self.read_back()
            return
        if len(self.diversions) > 2:
            return
        kind = self.choice(("di", "da", "box", "boxa"))
        name = self.choice(("DA", "DB", "DC"))
        self.request("%s %s" % (kind, name))
        if name not in self.filled:
            self.filled.append(name)
        self.diversions.append(kind)
        if self.chance(0.3):
            self.request("dt %s TR" % self.choice(("0.3i", "1v", "2v")))

    def read_back(self):
        if not self.filled:
            return
        if self.chance(0.5):
            self.request("ll %s" % self.choice(("2i", "3i", ".", "4.5i")))
        if self.chance(0.3):
            self.request(self.choice(("nf", "fi")))
        self.request(self.choice(self.filled))

    def prologue(self):
        rng = self.rng
        self.request("hy %d" % self.choice((1, 4, 2, 12, 0)))
        self.request("pl %s" % self.choice(("2i", "3i", "11i", "1.5i")))
        self.request("ll %s" % self.choice(("4i", "3i", "2.5i")))
        self.request("po 0.5i")
        self.request("ds ww x\\f[B]fi\\f[]y")
        # Traps whose macros change the settings: a page header and footer
        # in their own environment, and a trap in the middle of the page.
        self.lines += [
            ".de HD", ".ev 1", ".sp 0.2i", ".ft B", "'tl 'Left'\\n%'Right'", ".ft", ".sp 0.1i", ".ev", "..",
            ".de FO", "'bp", "..",
            ".de MI", ".ft %s" % self.choice(FONTS), ".ps %s" % self.choice(SIZES),
            ".fzoom %s %s" % (self.choice(ZOOM_FONTS), self.choice(("0", "1500", "700"))),
            ".shc %s" % self.choice(("-", "", "\\[em]")), ".ll %s" % self.choice(("+0.2i", "-0.2i", ".")),
            ".ss %d" % rng.randint(6, 30), ".hy %d" % self.choice((0, 1, 4, 12)), "..",
            ".de IT", ".ft %s" % self.choice(FONTS), ".cs R %s" % self.choice(("", "24")),
            ".it %d IT" % rng.randint(1, 4), "..",
            ".de TR", ".gcolor %s" % self.choice(COLORS), ".ta %s" % self.choice(("1i", "0.3i 2i", "")), "..",
            ".wh 0 HD", ".wh -0.4i FO", ".wh %s MI" % self.choice(("1i", "1.3i", "0.8i", "2.5i")),
        ]
        if self.chance(0.5):
            self.request("it %d IT" % rng.randint(1, 5))

    def body(self):
        for _ in range(self.rng.randint(10, 70)):
            r = self.rng.random()
            if r < 0.55:
                self.text_line()
            elif r < 0.85:
                self.setting()
            elif r < 0.93:
                self.diversion()
            elif r < 0.97:
                self.lines.append("")
            else:
                self.request(self.choice(("bp", "sp 2i", "ne 2i")))
        # The escape character comes back, so that the diversions can be
        # ended and read back.
        if self.esc != "\\":
            self.request("ec")
            self.esc = "\\"
        while self.diversions:
            kind = self.diversions.pop()
            self.request("di" if kind in ("di", "da") else "box")
        self.read_back()
        if self.cc != ".":
            self.request("cc")
            self.cc = "."


def document(seed):
    """The random document of the seed, as bytes."""
    d = Document(random.Random(seed))
    d.prologue()
    d.body()
    return ("\n".join(d.lines) + "\n").encode("latin-1")
