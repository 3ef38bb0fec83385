#!/usr/bin/env python3
"""Format real manual pages with the sanitizer build and report failures.

Each page (a file, gzipped or not) is formatted twice, each run bounded in
time: `kazel -Tutf8 | jovtty` and `kazel -Tascii -z`. A run fails when a
program is killed by a signal (a crash), runs out of time (a hang), prints
a sanitizer report, or reports a fatal error. Warnings (undefined macros
among them: the project has no manual-page macro package) are not
failures.

    tools/check_manpages.py [-b BUILD] [-t SECONDS] [-j JOBS] PAGE...
    tools/check_manpages.py --packages [PACKAGE...]   # pages of Debian packages
    (--no-leaks: leak reports are not counted)

--devices also formats each page for the other devices through their
drivers (ps, dvi, lj4, lbp, html, latin1; build the drivers in the same
build first). --macros FILE reads FILE before each page: with
tests/fixtures/manpages/page-macros.kz, a small page macro set of our own,
the pages' headings, paragraphs and tags go through traps, diversions and
indents instead of staying undefined-macro warnings.

With --packages and no names, the pages of the packages the robustness
issue names are taken (listed with dpkg -L). Prints one line per failure
and the counts; the exit status is 1 when anything failed.
"""

import argparse
import concurrent.futures
import gzip
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGES = ["manpages", "manpages-dev", "coreutils", "util-linux", "systemd",
            "git-man", "binutils-common", "perl", "cmake-data"]
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer",
                   b"runtime error:", b"SUMMARY: UndefinedBehaviorSanitizer")


def package_pages(packages):
    pages = []
    for package in packages:
        listing = subprocess.run(["dpkg", "-L", package], capture_output=True,
                                 text=True).stdout.split("\n")
        pages += [p for p in listing
                  if "/man/man" in p and os.path.isfile(p) and not os.path.islink(p)]
    return sorted(set(pages))


def read_page(path):
    with open(path, "rb") as f:
        data = f.read()
    return gzip.decompress(data) if data[:2] == b"\x1f\x8b" else data


def classify(status, stderr, timed_out):
    if timed_out:
        return "hang"
    if any(mark in stderr for mark in SANITIZER_MARKS):
        return "sanitizer report"
    if status < 0 or status >= 128:
        return "crash"
    if status == 127:
        return "not run"
    if b"fatal error" in stderr:
        return "fatal error"
    return None


def run(command, data, env, timeout):
    try:
        r = subprocess.run(command, input=data, capture_output=True, env=env,
                           timeout=timeout)
        return classify(r.returncode, r.stderr, False), r.stderr
    except subprocess.TimeoutExpired:
        return "hang", b""


# The two runs every page gets, then those --devices adds.
RUNS = [("utf8", "kazel -Tutf8 | jovtty > /dev/null"),
        ("ascii -z", "kazel -Tascii -z")]
DEVICE_RUNS = [(d, "kazel -T%s | %s > /dev/null" % (d, driver))
               for d, driver in (("ps", "jovps"), ("dvi", "jovdvi"), ("lj4", "jovlj4"),
                                 ("lbp", "jovlbp"), ("html", "post-jovhtml"),
                                 ("latin1", "jovtty"))]


def check_page(path, bin_dir, timeout, leaks, runs, prologue):
    env = dict(os.environ,
               PATH=bin_dir + ":/usr/bin:/bin",
               VEMTA_FONT_PATH=os.path.join(ROOT, "font"),
               VEMTA_WEDL_PATH=os.path.join(ROOT, "wedl"),
               LC_ALL="C",
               ASAN_OPTIONS="detect_leaks=%d" % leaks,
               UBSAN_OPTIONS="print_stacktrace=1")
    data = prologue + read_page(path)
    failures = []
    for label, command in runs:
        kind, stderr = run(["bash", "-o", "pipefail", "-c", command], data, env, timeout)
        if kind:
            first = next((l for l in stderr.decode("latin-1").split("\n")
                          if "ERROR" in l or "runtime error" in l or "fatal" in l), "")
            failures.append("%s: %s (%s) %s" % (path, kind, label, first.strip()))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-b", "--build", default=os.path.join(ROOT, "build-asan"))
    parser.add_argument("-t", "--timeout", type=float, default=30)
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--packages", action="store_true")
    parser.add_argument("--no-leaks", dest="leaks", action="store_const", const=0, default=1,
                        help="do not count leak reports")
    parser.add_argument("--devices", action="store_true",
                        help="also format for the other devices through their drivers")
    parser.add_argument("--macros", metavar="FILE", help="a file read before each page")
    parser.add_argument("pages", nargs="*")
    args = parser.parse_args()
    pages = package_pages(args.pages or PACKAGES) if args.packages else args.pages
    bin_dir = os.path.join(args.build, "bin")
    runs = RUNS + (DEVICE_RUNS if args.devices else [])
    prologue = b""
    if args.macros:
        with open(args.macros, "rb") as f:
            prologue = f.read()
    kinds = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for failures in pool.map(lambda p: check_page(p, bin_dir, args.timeout, args.leaks,
                                                      runs, prologue), pages):
            for line in failures:
                print(line, flush=True)
                kind = line.split(": ", 1)[1].split(" (")[0]
                kinds[kind] = kinds.get(kind, 0) + 1
    summary = ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())) or "no failures"
    print("%d pages, %d runs each: %s" % (len(pages), len(runs), summary))
    return 1 if kinds else 0


if __name__ == "__main__":
    sys.exit(main())
