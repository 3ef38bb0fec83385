#!/usr/bin/env python3
"""Format documents with two builds and report where their outputs differ.

A change meant to keep the output byte for byte (a speed-up, a clean-up)
is checked on far more text than the tests hold: each document is formatted
by the formatter of both builds for each device, and the formatter's output
of the first build goes through each build's driver (on html, as HTML and
as XHTML), so that a difference is laid at the formatter's door or at the
driver's.  Standard output, standard error and the exit status are
compared (the creation dates of PostScript and HTML are masked).

    tools/compare_builds.py BASE_BIN NEW_BIN [--macros FILE] [-j JOBS] PAGE...
    tools/compare_builds.py BASE_BIN NEW_BIN --packages [PACKAGE...]
    tools/compare_builds.py BASE_BIN NEW_BIN --random COUNT [--seed FIRST]
                            [--keep DIR] [--devices LIST] [--formatter-only]

BASE_BIN and NEW_BIN are directories holding the programs (say, the bin
directory of a build of the code before the change, and build/bin).  The
documents are files (manual pages among them, gzipped or not), the pages
of Debian packages, or, with --random, COUNT random documents
(tools/random_documents.py) of the seeds FIRST (default 1) on, which change
in the middle of paragraphs and lines what the formatter's fast paths
assume stays fixed; --keep writes each random document that differed to
DIR as seed-N.kz, and a random document is named by its seed ("seed 17").
--devices takes a comma-separated list of devices instead of all of them;
--formatter-only compares the formatters alone (when the drivers changed
on purpose between the builds).
A difference of the formatters is run again, and one that does not come
back (a run cut short on a loaded machine) is marked "(not repeated)".
Prints one line per difference and the counts; the exit status is 1 when
anything differed.  A change meant to keep the output runs both: the
manual pages and 20,000 random documents against the build before it.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_manpages import PACKAGES, ROOT, package_pages, read_page  # noqa: E402
import random_documents  # noqa: E402

# Each device with the driver runs that read its formatter's output.
DEVICES = (("ascii", (["jovtty"],)), ("latin1", (["jovtty"],)),
           ("utf8", (["jovtty"],)), ("ps", (["jovps"],)), ("dvi", (["jovdvi"],)),
           ("lj4", (["jovlj4"],)), ("lbp", (["jovlbp"],)),
           ("html", (["post-jovhtml"], ["post-jovhtml", "-x", "x"])))
CREATION_DATE = re.compile(rb"^(%%CreationDate: |<!-- CreationDate: ).*$", re.M)
TIMEOUT = 60


def run(program, args, data, env):
    """Runs the program (a path) under its own name, as a pipeline would,
    so that its messages name it the same in both builds."""
    try:
        r = subprocess.run([os.path.basename(program)] + args, executable=program,
                           input=data, capture_output=True, env=env, timeout=TIMEOUT)
        return CREATION_DATE.sub(b"", r.stdout), r.stderr, r.returncode
    except subprocess.TimeoutExpired:
        return b"", b"timed out", -1


def compare_document(name, data, base, new, devices):
    """The differences of the two builds on the document data, one line
    each."""
    env = dict(os.environ, VEMTA_FONT_PATH=os.path.join(ROOT, "font"),
               VEMTA_WEDL_PATH=os.path.join(ROOT, "wedl"), LC_ALL="C")
    differences = []
    for device, drivers in devices:
        args = ["-T" + device]
        before = run(os.path.join(base, "kazel"), args, data, env)
        after = run(os.path.join(new, "kazel"), args, data, env)
        if before != after:
            # A run cut short by a loaded machine does not come back.
            again = [run(os.path.join(b, "kazel"), args, data, env) for b in (base, new)]
            steady = again[0] == before and again[1] == after
            differences.append("%s: kazel -T%s%s" % (name, device,
                                                     "" if steady else " (not repeated)"))
        if before[2] != 0:
            continue
        for driver in drivers:
            printed = [run(os.path.join(b, driver[0]), driver[1:], before[0], env)
                       for b in (base, new)]
            if printed[0] != printed[1]:
                differences.append("%s: %s on the output of kazel -T%s"
                                   % (name, " ".join(driver), device))
    return differences


def compare_random(seed, base, new, devices, keep):
    data = random_documents.document(seed)
    differences = compare_document("seed %d" % seed, data, base, new, devices)
    if differences and keep:
        with open(os.path.join(keep, "seed-%d.kz" % seed), "wb") as f:
            f.write(data)
    return differences


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--packages", action="store_true")
    parser.add_argument("--macros", metavar="FILE", help="a file read before each page")
    parser.add_argument("--random", type=int, metavar="COUNT", help="random documents")
    parser.add_argument("--seed", type=int, default=1, help="the first random document's seed")
    parser.add_argument("--keep", metavar="DIR", help="where random documents that differ go")
    parser.add_argument("--devices", help="a comma-separated list of devices")
    parser.add_argument("--formatter-only", action="store_true",
                        help="compare the formatters alone")
    parser.add_argument("pages", nargs="*")
    # Pages or packages may follow the options, as in the usage above.
    args = parser.parse_intermixed_args()
    devices = DEVICES
    if args.devices:
        wanted = args.devices.split(",")
        devices = [d for d in DEVICES if d[0] in wanted]
        if len(devices) != len(wanted):
            parser.error("unknown device in %s" % args.devices)
    if args.formatter_only:
        devices = [(device, ()) for device, _ in devices]
    if args.random is not None:
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
        what = "random documents"
        jobs = range(args.seed, args.seed + args.random)
        compare = lambda seed: compare_random(seed, args.base, args.new, devices, args.keep)
    else:
        what = "pages"
        jobs = package_pages(args.pages or PACKAGES) if args.packages else args.pages
        prologue = open(args.macros, "rb").read() if args.macros else b""
        compare = lambda p: compare_document(p, prologue + read_page(p), args.base,
                                             args.new, devices)
    differences = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for found in pool.map(compare, jobs):
            for line in found:
                print(line, flush=True)
            differences += found
    print("%d %s, %d devices: %d differences" % (len(jobs), what, len(devices), len(differences)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
