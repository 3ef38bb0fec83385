// Usage, help and version texts.

#include "usage.h"

#include <cstdlib>

#include "error.h"
#include "lib.h"

namespace {

// Writes the front end's own messages and ends the run for those that replace it. The synopsis is
// shared: usage puts it on the caller's stream with a hint, help puts it on stdout before the
// option list. Neither exits by itself; the option parser follows help with exit_after_output and
// usage with exit status 1. Messages carry program_name, which main sets first.
void synopsis(FILE *fp)
{
  std::fprintf(fp,
"usage: %s [-abceghiklpstvzCENRSUVXZ] [-Fdir] [-mname] [-Tdev] [-ffam]\n"
"       [-wname] [-Wname] [-Mdir] [-dcs] [-rcn] [-nnum] [-olist] [-Parg]\n"
"       [-Darg] [-Karg] [-Larg] [-Idir] [files...]\n",
	       program_name);
}

// Kept by hand beside the option string of the parser, so a new option has to be entered in both,
// and in the synopsis. It is written with fputs, so a "%" here would need no doubling.
const char OPTION_HELP[] =
"\n"
"-h\tprint this message\n"
"-k\tpreprocess with zintrel\n"
"-t\tpreprocess with kam\n"
"-p\tpreprocess with vux\n"
"-e\tpreprocess with zud\n"
"-g\tpreprocess with hyl\n"
"-G\tpreprocess with grap\n"
"-s\tpreprocess with brekun\n"
"-R\tpreprocess with lurvik\n"
"-Tdev\tuse device dev\n"
"-X\tuse X11 previewer rather than usual postprocessor\n"
"-mname\tread macros wedl.name\n"
"-dcs\tdefine a string c as s\n"
"-rcn\tdefine a number register c as n\n"
"-nnum\tnumber first page n\n"
"-olist\toutput only pages in list\n"
"-ffam\tuse fam as the default font family\n"
"-Fdir\tsearch dir for device directories\n"
"-Mdir\tsearch dir for macro files\n"
"-v\tprint version number\n"
"-z\tsuppress formatted output\n"
"-Z\tdon't postprocess\n"
"-a\tproduce ASCII description of output\n"
"-i\tread standard input after named input files\n"
"-wname\tenable warning name\n"
"-Wname\tinhibit warning name\n"
"-E\tinhibit all errors\n"
"-b\tprint backtraces with errors or warnings\n"
"-l\tspool the output\n"
"-c\tdisable color output\n"
"-C\tenable compatibility mode\n"
"-V\tprint commands on stdout instead of running them\n"
"-Parg\tpass arg to the postprocessor\n"
"-Larg\tpass arg to the spooler\n"
"-N\tdon't allow newlines within zud delimiters\n"
"-S\tenable safer mode (the default)\n"
"-U\tenable unsafe mode\n"
"-Idir\tsearch dir for brekun, kazel, and jovps.  Implies -s\n"
"-Karg\tuse arg as input encoding.  Implies -k\n"
"-Darg\tuse arg as default input encoding.  Implies -k\n"
"\n";

} // namespace

void usage(FILE *fp)
{
  synopsis(fp);
  std::fprintf(fp, "%s -h gives more help\n", program_name);
}

void help()
{
  synopsis(stdout);
  std::fputs(OPTION_HELP, stdout);
}

void exit_after_output()
{
  // Buffered output may fail only when it is written out, for instance on a full disk, so the
  // flush comes first; ferror also catches a failure from an earlier write. Success is reported
  // only after both.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    fatal("output error");
  std::exit(0);
}

void print_version()
{
  std::printf("ZEB vemta version %s\n", Version_string);
  std::fputs("vemta may be copied and changed under the terms of its licence;\n"
	     "it comes with no warranty of any kind.\n", stdout);
  std::fputs("\ncalled subprograms:\n\n", stdout);
  // Pushes the heading out ahead of the version lines that the stages, given -v as well, write to
  // the same output.
  std::fflush(stdout);
}
