#!/usr/bin/env python3
"""Word-for-word check of the PostScript road against the terminal.

usage: ps_words.py [--vemta PATH] [--opts "-t -e"] [--no-pdf] DOC...
       ps_words.py --text TERMINAL-TEXT [--skip REGEX]... FILE.ps|FILE.pdf...

The first form formats each document with `vemta -Tutf8` and `vemta -Tps`
(same options, in a scratch directory), makes a PDF of the PostScript with
Ghostscript's pdfwrite device, and reads the text of the PostScript and of
the PDF back with its txtwrite device, as a reader's search, copy and
paste would.  The second compares files made already (the guide's) with a
terminal text.

Words are compared with blanks normalised: SGR sequences and overstrikes
dropped, compatibility forms folded (the ligature glyphs), quotes and
hyphens folded, and a word hyphenated at a line end joined again (lines
are broken apart on the two devices).  Each --skip pattern drops the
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
GS = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"]


def words(text, skips):
    text = SGR.sub("", OVERSTRIKE.sub("", text)).replace("\r", "")
    lines = text.split("\n")
    text = "\n".join(l for l in lines if not any(s.search(l) for s in skips))
    text = unicodedata.normalize("NFKC", text).translate(FOLDS)
    text = LINE_END_HYPHEN.sub(r"\1", text.replace("''", '"'))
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


def report(name, terminal, files, skips, cwd, verbose):
    """Prints the differences of each file's words; the number of files
    that differ."""
    ref = words(terminal, skips)
    bad = 0
    for path in files:
        diffs = differences(ref, words(read_back(path, cwd), skips))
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
    ap.add_argument("-v", action="store_true",
                    help="print every difference, not only the first five")
    a = ap.parse_args()
    skips = [re.compile(s) for s in a.skip]
    if a.text is not None:
        with open(a.text, encoding="utf-8", errors="replace") as f:
            terminal = f.read()
        return 1 if report(a.text, terminal, a.files, skips, None, a.v) else 0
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
                          skips, d, a.v) > 0
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
