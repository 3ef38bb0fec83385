#!/usr/bin/env python3
"""Word-for-word check of the PostScript road against the terminal.

usage: ps_words.py [--vemta PATH] [--opts "-t -e"] [--no-pdf] DOC...
       ps_words.py --text TERMINAL-TEXT [--skip REGEX]... FILE.ps|FILE.pdf...

The first form formats each document with `vemta -Tutf8` and `vemta -Tps`
(same options, in a scratch directory), makes a PDF of the PostScript with
Ghostscript's pdfwrite device, and reads the text of the PostScript and of
the PDF back with its txtwrite device, as a reader's search, copy and
paste would.  The second compares files made already (the guide's) with a
terminal text.  With --spacing, only words that the read-back text joins
or splits count, wherever they stand: for a document laid out apart on
the two devices.

Words are compared with blanks normalised: SGR sequences and overstrikes
dropped, compatibility forms folded (the ligature glyphs), quotes and
hyphens folded, a word hyphenated at a line end joined again (lines are
broken apart on the two devices), leaders of dots of any length one word
and the terminal's box drawing glyphs left out.  Each --skip pattern drops the
matching lines of every text first: for what differs by device.  Prints
where the words differ ("split": one terminal word became several,
"joined", "lost", "extra", "changed") and exits with 1; prints nothing
when they agree.
"""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

SGR = re.compile(r"\x1b\[[0-9;]*m")
OVERSTRIKE = re.compile(r".\x08")
BLANKS = re.compile(r"[\s\u00a0\u2000-\u200b\u202f]+")
FOLDS = str.maketrans({"\u2018": "'", "\u2019": "'", "`": "'", "\u00b4": "'",
                       "\u201c": '"', "\u201d": '"', "\u2010": "-",
                       "\u2011": "-", "\u2212": "-", "\u00ad": None})
LINE_END_HYPHEN = re.compile(r"(\w)-[ \t]*\n[ \t]*(?=\w)")
# Leaders are as long as the device makes them; box drawings are glyphs
# on the terminal only.
LEADER = re.compile(r"\.{4,}")
BOX_DRAWING = re.compile(r"[\u2500-\u257f]")
# A hyphen inside a word is left out: a line end after it on one device
# joins the word again on the other.
INNER_HYPHEN = re.compile(r"(?<=[^\W\d_])-(?=[^\W\d_])")
GS = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"]


def words(text, skips):
    text = SGR.sub("", OVERSTRIKE.sub("", text)).replace("\r", "")
    lines = text.split("\n")
    text = "\n".join(l for l in lines if not any(s.search(l) for s in skips))
    text = unicodedata.normalize("NFKC", text).translate(FOLDS)
    text = LINE_END_HYPHEN.sub(r"\1", text.replace("''", '"'))
    text = BOX_DRAWING.sub(" ", LEADER.sub(" .... ", text))
    text = INNER_HYPHEN.sub("", text)
    return [w for w in BLANKS.split(text) if w]


def run(argv, cwd):
    done = subprocess.run(argv, cwd=cwd, capture_output=True, timeout=300)
    if done.returncode != 0:
        sys.exit(f"{argv[0]} failed ({done.returncode}): "
                 + done.stderr.decode("utf-8", "replace"))
    return done.stdout


def read_back(path, cwd):
    """The text that Ghostscript's txtwrite device gets from a file."""
    return run(GS + ["-sDEVICE=txtwrite", "-sOutputFile=-", path],
               cwd).decode("utf-8", "replace")


def make_pdf(ps, cwd):
    pdf = os.path.splitext(ps)[0] + ".pdf"
    run(GS + ["-sDEVICE=pdfwrite", "-sOutputFile=" + pdf, ps], cwd)
    return pdf


def differences(ref, got):
    out = []
    matcher = difflib.SequenceMatcher(None, ref, got, autojunk=False)
    for op, i1, i2, j1, j2 in matcher.get_opcodes():
        a, b = ref[i1:i2], got[j1:j2]
        if op == "equal":
            continue
        if a and b and "".join(a) == "".join(b):
            kind = "split" if len(b) > len(a) else "joined"
        else:
            kind = {"delete": "lost", "insert": "extra"}.get(op, "changed")
        out.append((kind, " ".join(a), " ".join(b)))
    return out


def spacing_faults(ref, got):
    """The words of got that join words of ref, and the neighbours in got
    that split one between two letters, wherever they stand (the order of
    the text is left aside: tables, pictures and page headings are laid
    out apart on the two devices, and a gap next to a digit or a sign may
    round to nothing on the terminal).  Signs and letters standing alone,
    as in equations, are spaced by each device its own way: a join of
    one-character words only is not counted."""
    known = set(ref)
    joins = {"".join(ref[i:i + n]): " ".join(ref[i:i + n])
             for n in (2, 3) for i in range(len(ref) - n + 1)
             if any(len(w) > 1 for w in ref[i:i + n])}
    out = []
    for i, word in enumerate(got):
        if word not in known and word in joins:
            out.append(("joined", joins[word], word))
        if i + 1 < len(got):
            pair, after = word + got[i + 1], got[i + 1]
            if (pair in known and (word not in known or after not in known)
                    and word[-1].isalpha() and after[0].isalpha()):
                out.append(("split", pair, word + " " + after))
    return out


def report(name, terminal, files, skips, cwd, verbose, spacing_only=False):
    """Prints the differences of each file's words; the number of files
    that differ."""
    ref = words(terminal, skips)
    bad = 0
    compare = spacing_faults if spacing_only else differences
    for path in files:
        diffs = compare(ref, words(read_back(path, cwd), skips))
        if not diffs:
            continue
        bad += 1
        print(f"{name} ({os.path.splitext(path)[1][1:]}): "
              f"{len(diffs)} differences from the terminal")
        for kind, x, y in diffs[: None if verbose else 5]:
            print(f"  {kind}: terminal {x!r} -> read back {y!r}")
    return bad


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--vemta", default=shutil.which("vemta") or "vemta")
    ap.add_argument("--opts", default="",
                    help='vemta options for both devices, e.g. "-t -e"')
    ap.add_argument("--no-pdf", action="store_true",
                    help="read the PostScript back only")
    ap.add_argument("--text", help="the terminal's text of the files given")
    ap.add_argument("--skip", action="append", default=[],
                    help="drop the lines matching this pattern first")
    ap.add_argument("--spacing", action="store_true",
                    help="report only words joined or split, in any order")
    ap.add_argument("-v", action="store_true",
                    help="print every difference, not only the first five")
    a = ap.parse_args()
    skips = [re.compile(s) for s in a.skip]
    if a.text is not None:
        with open(a.text, encoding="utf-8", errors="replace") as f:
            terminal = f.read()
        bad = report(a.text, terminal, a.files, skips, None, a.v, a.spacing)
        return 1 if bad else 0
    bad = 0
    for doc in a.files:
        path = os.path.abspath(doc)
        opts = a.opts.split()
        with tempfile.TemporaryDirectory() as d:
            terminal = run([a.vemta, "-Tutf8"] + opts + [path], d)
            ps = os.path.join(d, "doc.ps")
            with open(ps, "wb") as f:
                f.write(run([a.vemta, "-Tps"] + opts + [path], d))
            files = [ps] if a.no_pdf else [ps, make_pdf(ps, d)]
            bad += report(doc, terminal.decode("utf-8", "replace"), files,
                          skips, d, a.v, a.spacing) > 0
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
