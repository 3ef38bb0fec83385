#!/usr/bin/env python3
"""Make the seed corpora and dictionaries of the fuzz targets.

Seeds come from the test suite's own inputs: the standard input and the
files of the end-to-end cases of each program's tables, the fixture and
real device descriptions, TeX font metric and Type 1 files of texlive, and
an index that the fuzz build's tolmask makes. Dictionaries come from our
sources: the formatter's request names and escapes, and the keywords (the
short word literals) of each preprocessor's and tool's sources.

    tools/fuzz_corpus.py BUILD_FUZZ_DIR

writes BUILD_FUZZ_DIR/fuzz/<target>/seeds/ and <target>.dict.
"""

import glob
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
E2E = os.path.join(ROOT, "tests", "e2e")

# Target -> the case tables (name prefixes) whose inputs seed it.
CASE_SEEDS = {
    "kazel": ["kazel-", "documents-", "robustness-kazel", "harness"],
    "driver": ["jovtty-", "robustness-jovtty", "intermediate-output", "jovdvi",
               "jovlj4", "jovlbp", "jovps-", "post-jovhtml-"],
    "jovtty": ["jovtty-", "robustness-jovtty", "intermediate-output"],
    "jovps": ["jovps-", "intermediate-output"],
    "jovdvi": ["jovdvi", "intermediate-output"],
    "jovlj4": ["jovlj4", "intermediate-output"],
    "jovlbp": ["jovlbp", "intermediate-output"],
    "post_jovhtml": ["post-jovhtml-", "intermediate-output"],
    "ombrel": ["ombrel-"],
    "kam": ["kam-"], "zud": ["zud-"], "zud_mathml": ["zud-"], "vux": ["vux-"],
    "lurvik": ["lurvik-"], "zintrel": ["zintrel-"], "brekun": ["brekun-"],
    "tolmask": ["tolmask-", "fenwaly-", "ruspo-", "lurvik-"],
}
# Target -> the source directories its dictionary is made from.
DICT_SOURCES = {
    "kam": ["src/preproc/kam"], "zud": ["src/preproc/zud"],
    "zud_mathml": ["src/preproc/zud"], "vux": ["src/preproc/vux"],
    "lurvik": ["src/preproc/lurvik"], "hyl": ["src/preproc/hyl"],
    "desc": ["src/libs/libvemta"], "font": ["src/libs/libvemta"],
    "post_jovhtml": ["src/devices/post-jovhtml"],
}


def case_blocks(path):
    """The texts of the stdin and file blocks of a cases table."""
    blocks, current = [], None
    for line in open(path, encoding="latin-1"):
        if line.startswith("@@") and not line.startswith("@@@"):
            if current is not None:
                blocks.append("".join(current))
            words = line.split()
            current = [] if len(words) > 1 and words[1] in ("stdin", "file") else None
        elif current is not None:
            current.append(line.replace("@@@", "@@", 1) if line.startswith("@@@") else line)
    if current is not None:
        blocks.append("".join(current))
    return [b for b in blocks if b]


def write_seed(directory, data):
    if isinstance(data, str):
        data = data.encode("latin-1")
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


def kpsewhich(name):
    r = subprocess.run(["kpsewhich", name], capture_output=True, text=True)
    return r.stdout.strip() or None


def file_seeds(target, build):
    """Seeds that are whole files rather than case blocks."""
    fixtures = os.path.join(ROOT, "tests", "fixtures")
    if target == "desc":
        return sorted(glob.glob(os.path.join(fixtures, "font", "dev*", "DESC"))
                      + glob.glob(os.path.join(ROOT, "font", "dev*", "DESC")))
    if target in ("font", "ombrel"):
        return sorted(p for p in glob.glob(os.path.join(fixtures, "font", "dev*", "*"))
                      if not p.endswith("DESC") and os.path.isfile(p))
    if target == "sadrin":
        return [p for p in map(kpsewhich, ["cmr10.tfm", "cmmi10.tfm", "cmsy10.tfm", "cmex10.tfm"]) if p]
    if target == "kiruva":
        return [p for p in map(kpsewhich, ["cmr10.pfb", "cmsy10.pfb"]) if p]
    return []


def generated_seeds(target, build, seeds):
    """Seeds made by running a program."""
    fixtures = os.path.join(ROOT, "tests", "fixtures")
    if target.endswith("_gen"):
        # The input of a structured target is the generator's choices: a
        # few fixed random strings start it off.
        rng = random.Random(target)
        for length in (16, 64, 256, 1024, 4096):
            write_seed(seeds, bytes(rng.randrange(256) for _ in range(length)))
        return
    with tempfile.TemporaryDirectory() as scratch:
        if target == "pelkor":
            out = os.path.join(scratch, "t.tfm")
            subprocess.run([sys.executable, os.path.join(fixtures, "pelkor", "make_hptfm.py"), out], check=False)
            if os.path.exists(out):
                write_seed(seeds, open(out, "rb").read())
        elif target == "index":
            db = os.path.join(scratch, "db")
            shutil.copy(os.path.join(ROOT, "tests", "fuzz", "setup", "fenwaly-db"), db)
            subprocess.run([os.path.join(build, "bin", "tolmask"), db], cwd=scratch,
                           capture_output=True)
            if os.path.exists(db + ".i"):
                write_seed(seeds, open(db + ".i", "rb").read())
        elif target == "hyl":
            for table in glob.glob(os.path.join(E2E, "hyl-*.cases")):
                for block in case_blocks(table):
                    if block.startswith("gremlinfile") or block.startswith("sungremlinfile"):
                        write_seed(seeds, block)


def kazel_dictionary():
    words = set()
    for path in glob.glob(os.path.join(ROOT, "src", "ruvo", "kazel", "**", "*.cpp"), recursive=True):
        text = open(path, encoding="latin-1").read()
        words.update("." + name for name in re.findall(r'init_request\("([^"]+)"', text))
    words.update("\\" + c for c in "\"#$*&^|!%{}acdefghklmnoprstuvwxzACDHLNORSVXYZ01234567")
    words.update(["\\f[B]", "\\s[+2]", "\\n[.ll]", "\\*[x]", "\\w'x'", "\\D'l 1i 0'",
                  ".de xx\n", "..\n", ".if n ", ".ie t ", ".el ", "\\{", "\\}"])
    return words


def source_dictionary(directories):
    words = set()
    for d in directories:
        for path in glob.glob(os.path.join(ROOT, d, "**", "*.[ch]*"), recursive=True):
            text = open(path, encoding="latin-1").read()
            words.update(re.findall(r'"([A-Za-z][A-Za-z0-9_.]{1,15})"', text))
    return words


def write_dictionary(path, words):
    with open(path, "w", encoding="latin-1") as f:
        for w in sorted(words):
            escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02X" % ord(c)
                              for c in w)
            f.write('"%s"\n' % escaped)


def main():
    build = os.path.abspath(sys.argv[1])
    fuzz = os.path.join(build, "fuzz")
    targets = [t.strip()[len("fuzz_"):] for t in open(os.path.join(fuzz, "targets.txt")) if t.strip()]
    for target in targets:
        seeds = os.path.join(fuzz, target, "seeds")
        shutil.rmtree(seeds, ignore_errors=True)
        os.makedirs(seeds)
        for prefix in CASE_SEEDS.get(target, []):
            for table in sorted(glob.glob(os.path.join(E2E, prefix + "*.cases"))):
                for block in case_blocks(table):
                    write_seed(seeds, block)
        for path in file_seeds(target, build):
            write_seed(seeds, open(path, "rb").read())
        generated_seeds(target, build, seeds)
        if target == "kazel":
            write_seed(seeds, open(os.path.join(ROOT, "doc", "sample.kz"), "rb").read())
            write_dictionary(os.path.join(fuzz, target + ".dict"), kazel_dictionary())
        elif target in DICT_SOURCES:
            write_dictionary(os.path.join(fuzz, target + ".dict"), source_dictionary(DICT_SOURCES[target]))
        print("%s: %d seeds" % (target, len(os.listdir(seeds))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
