#!/usr/bin/env python3
"""Checks that the user's guide names every request and escape of kazel.

The names come from the formatter's own tables: each request is registered
by an init_request("name", ...) call somewhere under src/ruvo/kazel, and
each escape is a case of token::next_escape_done (input/token.cpp) or an
entry of the table of simple escapes beside it.  The guide (doc/guide.kz)
names a request in its reference tables with a ".RQ name ..." line and an
escape with an ".ES text ..." line, where text is what follows the escape
character, written in the typesetting language ("\\e" for the backslash,
"\\(dq" for the double quote, "\\ " for the space, the word "newline" for
the escaped newline); the first character shown is the escape's.

    tools/check_guide_reference.py [--root DIR] [--list]

A request registered with a name that is not a string literal stops the
check, which could not see it.  With --list it prints the formatter's
names instead of checking.  Exit
status 0 when the guide and the tables agree, 1 when a name is missing
from the guide or the guide names one the formatter does not have.
"""

import argparse
import pathlib
import re
import shlex
import sys

C_ESCAPES = {'n': '\n', 't': '\t', '\\': '\\', "'": "'", '"': '"'}


def c_char(literal):
    """The character of a C character literal's inside ('x' or '\\n')."""
    if literal.startswith('\\'):
        return C_ESCAPES[literal[1]]
    return literal


def kazel_requests(root):
    """The names of every init_request call; a call whose name is not a
    literal would escape the check, so it stops the check instead."""
    names = set()
    for path in sorted((root / 'src/ruvo/kazel').rglob('*.cpp')):
        text = path.read_text()
        for m in re.finditer(r'\binit_request\((?!const char \*)', text):
            literal = re.match(r'"([^"]+)"', text[m.end():])
            if literal is None:
                line = text.count('\n', 0, m.start()) + 1
                sys.exit(f'{path}:{line}: a request registered without a '
                         'literal name, which this check cannot read')
            names.add(literal.group(1))
    return names


def kazel_escapes(root):
    text = (root / 'src/ruvo/kazel/input/token.cpp').read_text()
    start = text.index('bool token::next_escape_done()')
    end = text.index('\n}\n', start)
    body = text[start:end]
    escapes = {c_char(m.group(1))
               for m in re.finditer(r"case '(\\?.)':", body)}
    if 'cc == escape_char' in body:
        escapes.add('\\')
    table = re.search(r'simple_escapes\[\] = \{(.*?)\n\};', text, re.S)
    escapes.update(c_char(m.group(1))
                   for m in re.finditer(r"\{'(\\?.)',", table.group(1)))
    return escapes


def decode(arg):
    """What an .ES argument shows after the escape character."""
    arg = re.sub(r'\\f(\[[^]]*\]|\(..|.)', '', arg)
    out = []
    i = 0
    while i < len(arg):
        if arg.startswith('\\(dq', i):
            out.append('"')
            i += 4
        elif arg.startswith('\\e', i):
            out.append('\\')
            i += 2
        elif arg.startswith('\\ ', i):
            out.append(' ')
            i += 2
        elif arg.startswith('\\&', i):
            i += 2
        else:
            out.append(arg[i])
            i += 1
    text = ''.join(out)
    if text.startswith('newline'):
        return '\n'
    return text[:1]


def macro_args(line):
    """The arguments of a macro call line, split as the formatter does."""
    return shlex.split(line.replace('\\"', '\x00'), posix=True)


def guide_names(guide):
    requests, escapes = set(), set()
    for number, line in enumerate(guide.read_text().splitlines(), 1):
        if line.startswith(('.RQ ', '.ES ')):
            args = macro_args(line[4:])
            if not args:
                sys.exit(f'{guide}:{number}: an entry without a name')
            if line.startswith('.RQ'):
                requests.add(args[0])
            else:
                escapes.add(decode(args[0]))
    return requests, escapes


def show(escape):
    return '\\' + ('<newline>' if escape == '\n' else escape)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=pathlib.Path(__file__).parent.parent,
                        type=pathlib.Path, help='the top of the source tree')
    parser.add_argument('--list', action='store_true',
                        help="list the formatter's requests and escapes")
    args = parser.parse_args()
    requests = kazel_requests(args.root)
    escapes = kazel_escapes(args.root)
    if args.list:
        print(' '.join(sorted(requests)))
        print(' '.join(show(e) for e in sorted(escapes)))
        return 0
    guide = args.root / 'doc/guide.kz'
    named_requests, named_escapes = guide_names(guide)
    problems = []
    for what, have, named, fmt in (
            ('request', requests, named_requests, lambda n: '.' + n),
            ('escape', escapes, named_escapes, show)):
        for n in sorted(have - named):
            problems.append(f'{guide}: the {what} {fmt(n)} is missing from '
                            'the reference tables')
        for n in sorted(named - have):
            problems.append(f'{guide}: the reference tables name the {what} '
                            f'{fmt(n)}, which kazel does not have')
    for p in problems:
        print(p, file=sys.stderr)
    if not requests or not escapes:
        print('no requests or escapes found in the sources', file=sys.stderr)
        return 1
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
