#!/usr/bin/env python3
"""Format real documents with two builds and report where their outputs differ.

A change meant to keep the output byte for byte (a speed-up, a clean-up)
is checked on far more text than the tests hold: each page is formatted by
the formatter of both builds for each device, and the formatter's output of
the first build goes through each build's driver, so that a difference is
laid at the formatter's door or at the driver's.  Standard output and
standard error are compared (the creation dates of PostScript and HTML
are masked).

    tools/compare_builds.py BASE_BIN NEW_BIN [--macros FILE] [-j JOBS] PAGE...
    tools/compare_builds.py BASE_BIN NEW_BIN --packages [PACKAGE...]

BASE_BIN and NEW_BIN are directories holding the programs (say, a copy of
build/bin made before the change, and build/bin).  Prints one line per
difference and the counts; the exit status is 1 when anything differed.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_manpages import PACKAGES, ROOT, package_pages, read_page  # noqa: E402

DEVICES = (("utf8", "jovtty"), ("ps", "jovps"), ("dvi", "jovdvi"),
           ("lj4", "jovlj4"), ("html", "post-jovhtml"))
CREATION_DATE = re.compile(rb"^(%%CreationDate: |<!-- CreationDate: ).*$", re.M)


def run(program, args, data, env):
    try:
        r = subprocess.run([program] + args, input=data, capture_output=True,
                           env=env, timeout=60)
        return CREATION_DATE.sub(b"", r.stdout), r.stderr, r.returncode
    except subprocess.TimeoutExpired:
        return b"", b"timed out", -1


def compare_page(path, base, new, prologue):
    env = dict(os.environ, VEMTA_FONT_PATH=os.path.join(ROOT, "font"),
               VEMTA_WEDL_PATH=os.path.join(ROOT, "wedl"), LC_ALL="C")
    data = prologue + read_page(path)
    differences = []
    for device, driver in DEVICES:
        args = ["-T" + device]
        before = run(os.path.join(base, "kazel"), args, data, env)
        after = run(os.path.join(new, "kazel"), args, data, env)
        if before != after:
            differences.append("%s: kazel -T%s" % (path, device))
        if before[2] != 0:
            continue
        printed = [run(os.path.join(b, driver), [], before[0], env) for b in (base, new)]
        if printed[0] != printed[1]:
            differences.append("%s: %s on the output of kazel -T%s" % (path, driver, device))
    return differences


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("base")
    parser.add_argument("new")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--packages", action="store_true")
    parser.add_argument("--macros", metavar="FILE", help="a file read before each page")
    parser.add_argument("pages", nargs="*")
    # Pages or packages may follow the options, as in the usage above.
    args = parser.parse_intermixed_args()
    pages = package_pages(args.pages or PACKAGES) if args.packages else args.pages
    prologue = open(args.macros, "rb").read() if args.macros else b""
    differences = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for found in pool.map(lambda p: compare_page(p, args.base, args.new, prologue), pages):
            for line in found:
                print(line, flush=True)
            differences += found
    print("%d pages, %d devices: %d differences" % (len(pages), len(DEVICES), len(differences)))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
