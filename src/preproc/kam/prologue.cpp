// The requests written at the start of every table: the saved formatting
// state and the macros that restore it, keep row sections and whole boxed
// tables together, and mark positions and traps inside diversions.

#include "lib.h"
#include "output.h"
#include "table.h"
#include "table_input.h"

namespace {

// Emits the macros and registers that the rest of the table's output relies on, in an order that
// matters. 3init is defined while escapes are active, so its body holds the values current at the
// start of the table and calling it later restores them. The .eo near the end of this block then
// keeps the escapes in the later macro bodies unread until the macros run. 3rmk and 3rvpt repeat
// themselves through \! inside a diversion, so they also act at the enclosing level when the
// diversion is output.
const char state_block[] =
  ".de 3init\n"
  ".ft \\n[.f]\n"
  ".ps \\n[.s]\n"
  ".vs \\n[.v]u\n"
  ".in \\n[.i]u\n"
  ".ll \\n[.l]u\n"
  ".ls \\n[.L]\n"
  ".ad \\n[.j]\n"
  ".ie \\n[.u] .fi\n"
  ".el .nf\n"
  ".ce \\n[.ce]\n"
  "..\n"
  ".nr 3ind \\n[.i]\n"
  ".nr 3fnt \\n[.f]\n"
  ".nr 3sz \\n[.s]\n"
  ".nr 3fll \\n[.u]\n"
  ".nr T. 0\n"
  ".nr 3crow 0-1\n"
  ".nr 3passed 0-1\n"
  ".nr 3sflag 0\n"
  ".ds 3trans\n"
  ".ds 3quote\n"
  ".nr 3brule 1\n"
  ".nr 3supbot 0\n"
  ".eo\n"
  ".de 3rmk\n"
  ".mk \\$1\n"
  ".if !'\\n(.z'' \\!.3rmk \"\\$1\"\n"
  "..\n"
  ".de 3rvpt\n"
  ".vpt \\$1\n"
  ".if !'\\n(.z'' \\!.3rvpt \"\\$1\"\n"
  "..\n";

// 3keep diverts only at the top level, so inside 3table it does nothing and 3release, finding
// 3sflag 0, does nothing either. A section too tall for the space left makes 3release run T# and
// move past the trap before printing it.
const char keep_block[] =
  ".de 3keep\n"
  ".if '\\n[.z]'' \\{.ds 3quote \\\\\n"
  ".ds 3trans \\!\n"
  ".di 3section\n"
  ".nr 3sflag 1\n"
  ".in 0\n"
  ".\\}\n"
  "..\n"
  ".de 3release\n"
  ".if \\n[3sflag] \\{.di\n"
  ".in \\n[3ind]u\n"
  ".nr 3dn \\n[dn]\n"
  ".ds 3quote\n"
  ".ds 3trans\n"
  ".nr 3sflag 0\n"
  ".if \\n[.t]<=\\n[dn] \\{.nr T. 1\n"
  ".T#\n"
  ".nr 3supbot 1\n"
  ".sp \\n[.t]u\n"
  ".nr 3supbot 0\n"
  ".mk #T\n"
  ".\\}\n"
  ".if \\n[.t]<=\\n[3dn] .tm warning: page \\n%: table text block will not "
  "fit on one page\n"
  ".nf\n"
  ".ls 1\n"
  ".3section\n"
  ".ls\n"
  ".rm 3section\n"
  ".\\}\n"
  "..\n"
  ".nr 3tflag 0\n"
  ".de 3tkeep\n"
  ".if '\\n[.z]'' \\{.di 3table\n"
  ".nr 3tflag 1\n"
  ".\\}\n"
  "..\n"
  ".de 3trelease\n"
  ".if \\n[3tflag] \\{.br\n"
  ".di\n"
  ".nr 3dn \\n[dn]\n"
  ".ne \\n[dn]u+\\n[.V]u\n"
  ".if \\n[.t]<=\\n[3dn] .tm error: page \\n%: table will not fit on one "
  "page; use .TS H/.TH with a supporting macro package\n"
  ".in 0\n"
  ".ls 1\n"
  ".nf\n"
  ".3table\n"
  ".rm 3table\n"
  ".\\}\n"
  "..\n";

}  // namespace

void table::init_output()
{
  // The compatibility mode has to be saved in 3c before it is switched off; text lines and the
  // table's end go back to it.
  prints(".nr 3c \\n(.C\n"
         ".cp 0\n");
  if (linesize > 0)
    printfs(".nr 3lps %1\n", as_string(linesize));
  else
    prints(".nr 3lps \\n[.s]\n");
  if (!(flags & CENTER))
    prints(".nr 3cent \\n[.ce]\n");
  if (compatible_flag)
    prints(".ds 3a \\a\n");
  prints(".nr 3ttop 0\n"
         ".if n .nr 3ttop 1v\n");
  prints(state_block);
  if (!(flags & NOKEEP))
    prints(keep_block);
  // Escapes come back here, after both blocks, because the macros in keep_block also depend on
  // .eo.
  prints(".ec\n"
         ".ce 0\n"
         ".nf\n");
}
