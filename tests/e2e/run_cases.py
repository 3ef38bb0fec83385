#!/usr/bin/env python3
"""Run a table of end-to-end cases through the real programs.

A cases file holds any number of cases. Each case is a run of directive
lines beginning with "@@", some followed by a block of content that lasts
until the next "@@" line:

    @@ case tm writes its argument       starts a case (its name)
    @@ run kazel -R -z -Tfix             the command, split like a shell line
    @@ sh kazel -Tutf8 doc | jovtty      alternatively, a /bin/sh command line
    @@ env NAME=value                    an extra environment variable
    @@ unset NAME                        remove a variable from the environment
    @@ stdin                             block: standard input
    @@ file sub/name                     block: a file made in the work directory
    @@ stdout                            block: expected standard output
    @@ stderr                            block: expected standard error
    @@ status 1                          expected exit status (default 0)
    @@ ignore stdout|stderr              do not compare that stream
    @@ stdout-contains / stderr-contains block: each line must occur in it
    @@ check-ps [FILE]                   stdout (or FILE) must be PostScript
    @@ ps-text                           block: words the PostScript shows
    @@ check-xml                         each <math> element of stdout must
                                         pass xmllint --valid inside an
                                         XHTML 1.1 plus MathML 2.0 document
    @@ valid html|xhtml [FILE...]       the files (default: standard output)
                                         must be valid HTML 4.01 (tidy, no
                                         warning but advice) or XHTML
                                         (xmllint against its DTD)

A block keeps its lines exactly, each ending with a newline; "@@ stdin -n"
(also for file, stdout and stderr) drops the final newline. A line "@@@"
inside a block stands for a line holding "@@". Lines starting with "#"
between cases are comments. Unset expectations are strict: stdout and stderr
are expected empty and the status 0.

With "@@ check-ps" the case's standard output, or the file FILE that the
command made in the work directory, is also handed to the real consumers
of PostScript: Ghostscript must read it (nullpage device) with
exit status 0 and nothing on standard error, and psselect must find its
pages (all of them, for a single document).  "@@ ps-text" implies it: each
line of its block must occur, blanks left out, in the text that
Ghostscript's txtwrite device gets back from the pages (blanks left out).

Each case runs in a new empty directory, with PATH starting at the build's
bin directory, the font and macro paths set to the project's own data and
the test fixtures, HOME and the temporary directory inside the work
directory, and the C locale. In blocks and command lines, @ROOT@ is the
source tree, @FIXTURES@ the fixture directory, @BIN@ the bin directory and
@WORK@ the case's work directory.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

BLOCKS = ("stdin", "file", "stdout", "stderr", "stdout-contains", "stderr-contains",
          "ps-text")
GS = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"]


class Case:
    def __init__(self, name, origin):
        self.name = name
        self.origin = origin
        self.argv = None
        self.shell = None
        self.env = {}
        self.unset = []
        self.stdin = b""
        self.files = []
        self.stdout = b""
        self.stderr = b""
        self.contains = {"stdout": [], "stderr": []}
        self.status = 0
        self.ignore = set()
        self.check_ps = None  # "-" for stdout, or a file of the work directory
        self.ps_text = []
        self.check_xml = False
        self.valid = []  # (dialect, [file names]); no names: stdout


def parse(path):
    cases = []
    case = None
    block = None  # (kind, arg, strip, lines)

    def finish_block():
        nonlocal block
        if block is None:
            return
        kind, arg, strip, lines = block
        data = "".join(line + "\n" for line in lines)
        if strip and data.endswith("\n"):
            data = data[:-1]
        raw = data.encode("utf-8", "surrogateescape")
        if kind == "stdin":
            case.stdin = raw
        elif kind == "file":
            case.files.append((arg, raw))
        elif kind in ("stdout", "stderr"):
            setattr(case, kind, raw)
        elif kind == "ps-text":
            case.check_ps = case.check_ps or "-"
            case.ps_text.extend(line for line in lines if line.strip())
        else:
            case.contains[kind.split("-")[0]].extend(
                line.encode("utf-8", "surrogateescape") for line in lines if line)
        block = None

    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.startswith("@@") or line == "@@@":
                if block is not None:
                    block[3].append("@@" if line == "@@@" else line)
                elif line.strip() and not line.startswith("#"):
                    sys.exit(f"{path}:{number}: text outside a block: {line!r}")
                continue
            finish_block()
            words = line[2:].strip().split(None, 1)
            if not words:
                sys.exit(f"{path}:{number}: empty directive")
            key = words[0]
            rest = words[1] if len(words) > 1 else ""
            if key == "case":
                case = Case(rest, f"{path}:{number}")
                cases.append(case)
                continue
            if case is None:
                sys.exit(f"{path}:{number}: directive before the first case")
            if key == "run":
                case.argv = shlex.split(rest)
            elif key == "sh":
                case.shell = rest
            elif key == "env":
                name, _, value = rest.partition("=")
                case.env[name] = value
            elif key == "unset":
                case.unset.append(rest)
            elif key == "check-xml":
                case.check_xml = True
            elif key == "status":
                case.status = int(rest)
            elif key == "ignore":
                case.ignore.update(rest.split())
            elif key == "check-ps":
                case.check_ps = rest or "-"
            elif key == "valid":
                words = rest.split()
                if not words or words[0] not in VALIDATORS:
                    sys.exit(f"{path}:{number}: valid needs html or xhtml")
                case.valid.append((words[0], words[1:]))
            elif key in BLOCKS:
                args = rest.split()
                strip = "-n" in args
                args = [a for a in args if a != "-n"]
                if key == "file" and len(args) != 1:
                    sys.exit(f"{path}:{number}: file needs one name")
                block = [key, args[0] if args else None, strip, []]
            else:
                sys.exit(f"{path}:{number}: unknown directive {key!r}")
        finish_block()
    return cases


# The real consumers of HTML output: a command and whether its exit status
# allows the file (tidy exits 1 for warnings, 2 for errors).
VALIDATORS = {
    "html": (["tidy", "-errors", "-q"], lambda status: status < 2),
    "xhtml": (["xmllint", "--noout", "--valid", "--nonet"], lambda status: status == 0),
}
# The warnings of tidy that do not make a document invalid HTML 4.01 (advice
# on accessibility, and that an anchor name is no identifier); any other
# (an element where the DTD allows none, a missing end tag, a malformed
# address) rejects it.
TIDY_ADVICE = (rb'lacks "summary" attribute', rb"cannot copy name attribute to id")


def tidy_complaints(stderr):
    """The lines of tidy's report that find the document invalid."""
    return [line for line in stderr.splitlines()
            if line.strip() and not any(advice in line for advice in TIDY_ADVICE)]


def check_valid(case, work, stdout):
    """Problems the validators find in the case's HTML output."""
    problems = []
    for dialect, names in case.valid:
        command, accepts = VALIDATORS[dialect]
        if not names:
            path = os.path.join(work, ".stdout." + dialect)
            with open(path, "wb") as f:
                f.write(stdout)
            names = [path]
        for name in names:
            path = os.path.join(work, name)
            done = subprocess.run(command + [path], capture_output=True, cwd=work)
            if (not accepts(done.returncode) or (dialect == "xhtml" and done.stderr)
                    or (dialect == "html" and tidy_complaints(done.stderr))):
                problems.append(f"{name} is not valid {dialect}:\n{show(done.stdout + done.stderr)}")
    return problems


def substitute(data, subs):
    """Replaces the placeholders in a text or bytes (subs of the same type)."""
    for key, value in subs.items():
        data = data.replace(key, value)
    return data


def run_case(case, args):
    with tempfile.TemporaryDirectory(prefix="vemta-e2e-") as work:
        fixtures = os.path.join(args.root, "tests", "fixtures")
        subs = {"@ROOT@": args.root, "@FIXTURES@": fixtures, "@BIN@": args.bin, "@WORK@": work}
        bsubs = {k.encode(): v.encode() for k, v in subs.items()}
        env = {
            "PATH": args.bin + ":/usr/bin:/bin",
            "HOME": work,
            "LC_ALL": "C",
            "TMPDIR": work,
            "VEMTA_FONT_PATH": os.path.join(fixtures, "font") + ":" + os.path.join(args.root, "font"),
            "VEMTA_WEDL_PATH": os.path.join(fixtures, "wedl") + ":" + os.path.join(args.root, "wedl"),
            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=1"),
            "UBSAN_OPTIONS": os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"),
        }
        for name, value in case.env.items():
            env[name] = substitute(value, subs)
        for name in case.unset:
            env.pop(name, None)
        for name, data in case.files:
            target = os.path.join(work, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(substitute(data, bsubs))
        if case.shell is not None:
            command = ["/bin/sh", "-c", substitute(case.shell, subs)]
        elif case.argv:
            command = [substitute(a, subs) for a in case.argv]
        else:
            return ["no command"]
        try:
            done = subprocess.run(command, input=substitute(case.stdin, bsubs),
                                  capture_output=True, cwd=work, env=env, timeout=args.timeout)
        except subprocess.TimeoutExpired:
            return [f"timed out after {args.timeout} s"]
        except OSError as e:
            return [f"cannot run: {e}"]
        problems = []
        for stream in ("stdout", "stderr"):
            got = getattr(done, stream)
            if stream not in case.ignore and not case.contains[stream]:
                want = substitute(getattr(case, stream), bsubs)
                if got != want:
                    problems.append(f"{stream} differs\n--- expected\n{show(want)}--- got\n{show(got)}")
            for piece in case.contains[stream]:
                piece = substitute(piece, bsubs)
                if piece not in got:
                    problems.append(f"{stream} lacks {show(piece)}--- got\n{show(got)}")
        if case.check_xml:
            problems.extend(xml_problems(done.stdout))
        if done.returncode != case.status:
            problems.append(f"status {done.returncode}, expected {case.status}")
        if case.check_ps:
            data = done.stdout
            if case.check_ps != "-":
                try:
                    with open(os.path.join(work, case.check_ps), "rb") as f:
                        data = f.read()
                except OSError as e:
                    return problems + [f"check-ps: {e}"]
            problems.extend(check_postscript(data, case.ps_text, work, env, args))
        problems.extend(check_valid(case, work, done.stdout))
        return problems


def check_postscript(data, words, work, env, args):
    """Problems that Ghostscript and psselect find in a PostScript output."""
    path = os.path.join(work, "check-ps.ps")
    with open(path, "wb") as f:
        f.write(data)
    problems = []

    def run(command):
        try:
            return subprocess.run(command, capture_output=True, cwd=work, env=env,
                                  timeout=args.timeout)
        except (OSError, subprocess.TimeoutExpired) as e:
            problems.append(f"cannot run {command[0]}: {e}")
            return None

    done = run(GS + ["-sDEVICE=nullpage", path])
    if done is not None and (done.returncode != 0 or done.stderr or done.stdout):
        problems.append(f"gs refuses the PostScript (status {done.returncode})\n"
                        f"{show(done.stdout + done.stderr)}")
    if words:
        done = run(GS + ["-sDEVICE=txtwrite", "-sOutputFile=-", path])
        if done is not None:
            text = "".join(done.stdout.decode("utf-8", "replace").split())
            for line in words:
                if "".join(line.split()) not in text:
                    problems.append(f"gs text lacks {line!r}\n--- got\n{text}\n")
    done = run(["psselect", "-p1-", path, os.path.join(work, "check-ps-selected.ps")])
    if done is not None:
        pages = data.count(b"\n%%Page: ")
        report = done.stderr.decode("utf-8", "replace")
        single = data.count(b"%!PS-Adobe-") == 1
        if done.returncode != 0 or (single and f"Wrote {pages} pages" not in report):
            problems.append(f"psselect does not find the {pages} pages: {report}")
    return problems


# Each <math> element is checked as a browser meets it: inside a document
# of the XHTML dialect that the html driver declares, against its DTD.
XHTML_MATHML_HEAD = b"""<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN"
 "http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd">
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title></head>
<body><p>
"""
XHTML_MATHML_TAIL = b"\n</p></body></html>\n"


def xml_problems(out):
    """The complaints of xmllint about each MathML element of out."""
    elements = re.findall(rb"<math[ >].*?</math>", out, re.S)
    if not elements:
        return ["no <math> element to check"]
    problems = []
    for element in elements:
        if element.startswith(b"<math>"):
            element = b'<math xmlns="http://www.w3.org/1998/Math/MathML">' + element[6:]
        done = subprocess.run(["xmllint", "--noout", "--nonet", "--valid", "-"],
                              input=XHTML_MATHML_HEAD + element + XHTML_MATHML_TAIL,
                              capture_output=True)
        if done.returncode != 0 or done.stderr:
            problems.append(f"xmllint rejects {show(element)}{show(done.stderr)}")
    return problems


def show(data):
    text = data.decode("utf-8", "backslashreplace")
    return text if text.endswith("\n") else text + "\\ (no newline)\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("-k", dest="only", help="run only cases whose name contains this")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    args.root = os.path.abspath(args.root)
    failed = total = 0
    for path in args.files:
        for case in parse(path):
            if args.only and args.only not in case.name:
                continue
            total += 1
            problems = run_case(case, args)
            if problems:
                failed += 1
                print(f"FAIL {case.origin}: {case.name}")
                for p in problems:
                    print("  " + p.replace("\n", "\n  "))
    print(f"{total - failed} of {total} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
