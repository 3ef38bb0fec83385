// Named paper sizes.
#ifndef VEMTA_PAPER_H
#define VEMTA_PAPER_H

struct paper {
  const char *name;
  double length;  // inches
  double width;   // inches
};

enum { NUM_PAPERSIZES = 41 };

// a0-a7, b0-b7, c0-c7, d0-d7, then letter, legal, tabloid, ledger,
// statement, executive, com10, monarch, dl; filled before main.
extern paper papersizes[NUM_PAPERSIZES];

#endif
