#!/usr/bin/env python3
"""Compare how the PostScript of two builds looks: pages and glyph places.

    tools/compare_ps_pages.py BASE_BIN NEW_BIN [--suite] [--random COUNT]
                              [-j JOBS] [-v] [DOC...]

For a change of the PostScript that is meant to keep every page's look
(where tools/compare_builds.py, which wants the same bytes, cannot help).
BASE_BIN and NEW_BIN are directories holding the programs of two builds.
The PostScript compared is that of `vemta -Tps` of each build on each
document, on COUNT random documents (tools/random_documents.py, seeds 1
on) with --random, and with --suite that which every end-to-end case
(tests/e2e) hands to Ghostscript with "@@ check-ps", each case run with
each build.

Every page is rendered at 100 pixels per inch without anti-aliasing and
compared pixel by pixel: a page is the same, "shifted" (every pixel that
differs has a pixel of its value in the other page within one pixel: a
glyph placed one pixel apart) or "changed"; and the place of every glyph
(blanks aside) is read through Ghostscript's txtwrite device at 7200
pixels per inch, each glyph matched with the same glyph in the other
file within a hundredth of a point, else counted as moved.  Prints each
page that is not the same (with -v, also each file) and the counts; the
exit status is 1 when a page changed, a page count differs or a glyph
moved.  Look at the shifted pages that matter before believing them.
"""

import argparse
import collections
import concurrent.futures
import glob
import importlib.util
import os
import re
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
GS = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"]
CHAR = re.compile(rb'<char bbox="(-?\d+) (-?\d+) -?\d+ -?\d+" c="([^"]*)"/>')
NEIGHBOURS = [(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def environment(bin_dir):
    env = dict(os.environ, PATH=bin_dir + ":/usr/bin:/bin", LC_ALL="C")
    env.setdefault("VEMTA_FONT_PATH", os.path.join(ROOT, "font"))
    env.setdefault("VEMTA_WEDL_PATH", os.path.join(ROOT, "wedl"))
    return env


def format_document(bin_dir, data):
    done = subprocess.run(["vemta", "-Tps"], input=data, capture_output=True,
                          env=environment(bin_dir), timeout=300)
    return done.stdout


def suite_outputs(bin_dir, cases_file):
    """The PostScript of each check-ps case of a cases file, by name."""
    rc = load("run_cases", os.path.join(ROOT, "tests", "e2e", "run_cases.py"))
    args = argparse.Namespace(bin=bin_dir, root=ROOT, timeout=120)
    found = []
    rc.check_postscript = lambda data, *rest: found.append(data) or []
    out = {}
    stem = os.path.basename(cases_file)[:-len(".cases")]
    for i, case in enumerate(rc.parse(cases_file)):
        found.clear()
        rc.run_case(case, args)
        for j, data in enumerate(found):
            out[f"{stem}:{i + 1}" + (f".{j}" if j else "")] = data
    return out


def pages(ps, work):
    """The pages of a PostScript file as (width, height, gray bytes)."""
    path = os.path.join(work, "in.ps")
    with open(path, "wb") as f:
        f.write(ps)
    subprocess.run(GS + ["-r100", "-sDEVICE=pgmraw",
                         "-sOutputFile=" + os.path.join(work, "p%05d.pgm"), path],
                   capture_output=True, timeout=600)
    out = []
    for name in sorted(glob.glob(os.path.join(work, "p*.pgm"))):
        with open(name, "rb") as f:
            data = f.read()
        os.unlink(name)
        fields, pos = [], 0
        while len(fields) < 4:
            end = data.index(b"\n", pos)
            if not data.startswith(b"#", pos):
                fields.extend(data[pos:end].split())
            pos = end + 1
        out.append((int(fields[1]), int(fields[2]), data[pos:]))
    return out


def has_near(img, w, h, x, y, value):
    return any(0 <= x + dx < w and 0 <= y + dy < h
               and img[(y + dy) * w + x + dx] == value for dx, dy in NEIGHBOURS)


def compare_page(a, b):
    """"same", "shifted" or "changed", and the number of pixels differing."""
    (w, h, pa), (wb, hb, pb) = a, b
    if (w, h) != (wb, hb):
        return "changed", -1
    if pa == pb:
        return "same", 0
    differing, far = 0, 0
    for y in range(h):
        row = slice(y * w, (y + 1) * w)
        if pa[row] == pb[row]:
            continue
        for x in range(w):
            i = y * w + x
            if pa[i] != pb[i]:
                differing += 1
                if not (has_near(pb, w, h, x, y, pa[i])
                        and has_near(pa, w, h, x, y, pb[i])):
                    far += 1
    return ("shifted" if far == 0 else "changed"), differing


def glyph_places(ps, work):
    """The (x, y, glyph) of every glyph but the blanks, page by page."""
    path = os.path.join(work, "in.ps")
    with open(path, "wb") as f:
        f.write(ps)
    text = subprocess.run(GS + ["-r7200", "-sDEVICE=txtwrite", "-dTextFormat=0",
                                "-sOutputFile=-", path],
                          capture_output=True, timeout=600).stdout
    return [collections.Counter((int(m[1]), int(m[2]), m[3])
                                for m in CHAR.finditer(page) if m[3] != b" ")
            for page in text.split(b"<page>")[1:]]


def moved_glyphs(before, after):
    """Glyphs of after with no like glyph of before within one unit."""
    left = before.copy()
    moved = 0
    for (x, y, c), n in after.items():
        for _ in range(n):
            for dx, dy in NEIGHBOURS:
                key = (x + dx, y + dy, c)
                if left[key] > 0:
                    left[key] -= 1
                    break
            else:
                moved += 1
    return moved


def compare(job):
    name, base, new = job
    with tempfile.TemporaryDirectory() as work:
        pb, pn = pages(base, work), pages(new, work)
        report = []
        if len(pb) != len(pn):
            report.append((name, 0, "pages", f"{len(pb)} -> {len(pn)}"))
        for number, (a, b) in enumerate(zip(pb, pn), 1):
            kind, differing = compare_page(a, b)
            if kind != "same":
                report.append((name, number, kind, f"{differing} pixels"))
        gb, gn = glyph_places(base, work), glyph_places(new, work)
        for number, (a, b) in enumerate(zip(gb, gn), 1):
            moved = moved_glyphs(a, b)
            if moved or sum(a.values()) != sum(b.values()):
                report.append((name, number, "glyphs moved",
                               f"{moved} of {sum(b.values())}"))
        return name, len(pn), report


def jobs(args):
    """(name, base PostScript, new PostScript) for everything compared."""
    for doc in args.docs:
        with open(doc, "rb") as f:
            data = f.read()
        yield doc, format_document(args.base, data), format_document(args.new, data)
    if args.random:
        random_documents = load("random_documents",
                                os.path.join(TOOLS, "random_documents.py"))
        for seed in range(1, args.random + 1):
            data = random_documents.document(seed)
            yield (f"seed {seed}", format_document(args.base, data),
                   format_document(args.new, data))
    if args.suite:
        for cases in sorted(glob.glob(os.path.join(ROOT, "tests", "e2e", "*.cases"))):
            base, new = suite_outputs(args.base, cases), suite_outputs(args.new, cases)
            for name in sorted(base.keys() & new.keys()):
                yield name, base[name], new[name]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("docs", nargs="*")
    parser.add_argument("--suite", action="store_true")
    parser.add_argument("--random", type=int, default=0, metavar="COUNT")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("-v", action="store_true", help="name every file compared")
    args = parser.parse_intermixed_args()
    args.base, args.new = os.path.abspath(args.base), os.path.abspath(args.new)
    files = total_pages = 0
    counts = collections.Counter()
    with concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        for name, npages, report in pool.map(compare, jobs(args)):
            files += 1
            total_pages += npages
            if args.v:
                print(f"{name}: {npages} pages")
            for name, number, kind, detail in report:
                counts[kind] += 1
                print(f"{name} page {number}: {kind} ({detail})")
    summary = ", ".join(f"{n} {kind}" for kind, n in sorted(counts.items()))
    print(f"{files} files, {total_pages} pages: {summary or 'all the same'}")
    return 1 if set(counts) - {"shifted"} else 0


if __name__ == "__main__":
    sys.exit(main())
