#!/usr/bin/env python3
"""Checks the examples of the user's guide against the programs and the
guide's own outputs.

usage: check_guide_examples.py BUILD OUT

BUILD is a build tree (its bin/ holds the programs); OUT is the directory
where `tools/build_guide.sh --check -o OUT BUILD` left guide.html,
guide.utf8 and guide-tty.toc.  Three checks, each failure printed:

- every example that the guide shows beside its result (.XS ... .XE, and
  the preprocessor examples .YS ... .YM) is formatted on its own, as a
  document, with -ww on the ps, utf8 and html devices: no message;
- the terminal and the HTML versions hold every line of each example's
  source exactly as the guide's source has it (a hyphen that moved to
  another line, a lost character or a curly quote shows here);
- the page numbers of the terminal version's contents are the pages on
  which its headings stand.
"""
import html.parser
import os
import re
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GUIDE = os.path.join(TOP, "doc", "guide.kz")
SGR = re.compile(r"\x1b\[[0-9;]*m")
BLANKS = re.compile(r"[ \t\u00a0]+")
# The hooks a preprocessor's example calls: a document defines them.
HOOKS = "".join(f".de {m}\n..\n" for m in ("TS", "TE", "EQ", "EN", "PS", "PE"))
# Lines of a terminal page: 11 inches at 6 lines to the inch.
TTY_PAGE = 66


class Example:
    def __init__(self, line, kind, body):
        self.line, self.kind, self.body = line, kind, body

    def source(self):
        """The example's lines as the guide shows them."""
        if self.kind == "XS":
            # Read in copy mode: a doubled backslash is one.
            return [l.replace("\\\\", "\\") for l in self.body]
        out = []
        for l in self.body:
            shown = l.replace("\\&", "").replace("\\e", "\\")
            if "\\" in shown.replace("\\\\", ""):
                raise SystemExit(f"{GUIDE}:{self.line}: escape in a "
                                 f"preprocessor example this check cannot read")
            out.append(shown)
        return out

    def options(self):
        text = "\n".join(self.body)
        if self.kind == "XS":
            return []
        if ".TS" in text:
            return ["-t"]
        if ".EQ" in text:
            return ["-e"]
        return ["-p"]


def examples():
    found, cur = [], None
    with open(GUIDE, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if cur is None:
                if line in (".XS", ".YS"):
                    cur = Example(n + 1, line[1:], [])
            elif (cur.kind == "XS" and line == ".XE") or \
                 (cur.kind == "YS" and line == ".YM"):
                found.append(cur)
                cur = None
            else:
                cur.body.append(line)
    return found


def check_alone(bin_dir, ex):
    """The example formatted on its own: the messages, or ''."""
    doc = "\n".join(ex.source()) + "\n"
    if ex.kind == "YS":
        doc = HOOKS + doc
    msgs = []
    vemta = os.path.abspath(os.path.join(bin_dir, "vemta"))
    for dev in ("ps", "utf8", "html"):
        # In a scratch directory: the html device leaves images there.
        with tempfile.TemporaryDirectory() as scratch:
            run = subprocess.run([vemta, "-ww", "-T" + dev] + ex.options(),
                                 input=doc.encode(), capture_output=True,
                                 cwd=scratch)
        err = run.stderr.decode(errors="replace")
        if run.returncode or err:
            msgs.append(f"{dev} (status {run.returncode}): {err.strip()}")
    return msgs


class BodyText(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []

    def handle_starttag(self, tag, attrs):
        if tag in ("br", "p", "pre", "tr", "td", "h1", "h2", "h3", "div"):
            self.parts.append("\n")

    def handle_data(self, data):
        self.parts.append(data)


def normal(text):
    return BLANKS.sub(" ", text).strip()


def lines_of_html(path):
    parser = BodyText()
    with open(path, encoding="utf-8", errors="replace") as f:
        parser.feed(f.read())
    return [normal(l) for l in "".join(parser.parts).split("\n")]


def lines_of_tty(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return [SGR.sub("", l.rstrip("\n")) for l in f]


def missing_lines(ex, lines):
    """The example's source lines that no output line holds."""
    text = "\n".join(normal(l) for l in lines)
    return [l for l in ex.source() if normal(l) and normal(l) not in text]


def check_contents(out):
    """The terminal contents' page numbers against the terminal pages."""
    tty = lines_of_tty(os.path.join(out, "guide.utf8"))
    entries = []
    with open(os.path.join(out, "guide-tty.toc"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\.Cl (\d) "([^"]*)" "([^"]*)" (\d+)', line)
            if m:
                entries.append((m.group(2), m.group(3), int(m.group(4))))
    problems = []
    # The contents, on the first page, as one line of text.
    shown = " ".join(normal(l) for l in tty[:TTY_PAGE])
    # The contents take the first page, so a heading is looked for after it.
    start = TTY_PAGE
    for number, title, page in entries:
        sep = ". " if "." not in number else "  "
        heading = f"{number}{sep}{title}"
        # In two columns a heading shares its line with the other column.
        alone = re.compile(r"(^|\s{2})" + re.escape(heading) + r"(\s{2}|$)")
        for i in range(start, len(tty)):
            if alone.search(tty[i].strip()):
                start = i
                break
        else:
            problems.append(f"heading `{heading}' not found in guide.utf8")
            continue
        on = start // TTY_PAGE + 1
        if on != page:
            problems.append(f"contents give page {page} for `{heading}', "
                            f"which stands on page {on}")
        # The contents show the entry with that page: a section with a
        # leader to its number, a subsection with the number after it.
        entry = re.escape(number) + " " + re.escape(title).replace("\\ ", " ") \
            + (r"\.* ?" if "." not in number else " ") + str(page) + r"\b"
        if not re.search(entry, shown):
            problems.append(f"the contents do not show `{heading}' "
                            f"with page {page}")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, out = sys.argv[1], sys.argv[2]
    bin_dir = os.path.join(build, "bin")
    failures = []
    tty = lines_of_tty(os.path.join(out, "guide.utf8"))
    web = lines_of_html(os.path.join(out, "guide.html"))
    exs = examples()
    if not exs:
        failures.append("no examples found in the guide")
    for ex in exs:
        where = f"{GUIDE}:{ex.line}"
        for m in check_alone(bin_dir, ex):
            failures.append(f"{where}: the example alone gives messages on {m}")
        for name, lines in (("terminal", tty), ("HTML", web)):
            for l in missing_lines(ex, lines):
                failures.append(f"{where}: the {name} version lacks the "
                                f"source line `{l}'")
    failures += check_contents(out)
    for f in failures:
        print(f, file=sys.stderr)
    if not failures:
        print(f"{len(exs)} examples clean alone and shown exactly; "
              "the terminal contents match its pages")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
