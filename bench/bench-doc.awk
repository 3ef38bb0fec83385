# The benchmark document: filled, adjusted paragraphs of pseudo-random
# words with a header and a footer on every page, long enough for about
# `pages' pages of the terminal device (about 6.4 paragraphs of 6
# sentences a page).  With tex=1 the same paragraphs are written as a
# plain TeX file (headline, footline, \bye) for comparisons.
#
# usage: awk -v pages=N [-v tex=1] -f bench/bench-doc.awk
BEGIN {
  split("alpha bravo charlie delta echo foxtrot golf hotel india juliet " \
        "kilo lima mike november oscar papa quebec romeo sierra tango " \
        "uniform victor whiskey xray yankee zulu", w, " ")
  if (tex) {
    print "\\hsize=6.5in \\vsize=9in"
    print "\\headline={bench\\hfil page \\folio}"
    print "\\footline={\\hfil-- \\folio\\ --\\hfil}"
  } else {
    print ".pl 11i"
    print ".ll 6.5i"
    print ".de hd"
    print "'sp 1v"
    print ".tl 'bench''page %'"
    print "'sp 2v"
    print ".."
    print ".de fo"
    print "'sp 2v"
    print ".tl ''- % -''"
    print "'bp"
    print ".."
    print ".wh 0 hd"
    print ".wh -1i fo"
  }
  seed = 1
  for (p = 0; p < pages * 32 / 5; p++) {
    print tex ? "" : ".sp"
    for (s = 0; s < 6; s++) {
      line = ""
      n = 9 + (seed % 7)
      for (i = 0; i < n; i++) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        word = w[1 + int(seed / 65536) % 26]
        line = line (i ? " " : "") word
      }
      print toupper(substr(line, 1, 1)) substr(line, 2) "."
    }
  }
  if (tex)
    print "\\bye"
}
