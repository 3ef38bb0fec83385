// One structured PostScript document per input file: the pages go to a
// temporary file, and the printer's end writes the header comments, the
// prologue and the setup before copying them.

#include <string.h>
#include <time.h>

#include "ps.h"
#include "stream_buffer.h"

// Written as an executable name in the setup, followed by "begin", so this dictionary must exist
// under the same name in the prologue.
const char *const dict_name = "jovps";
const char *const defs_dict_name = "DEFS";

namespace {

// Together with the entry for "u" this makes the 51 that the limit on definitions leaves free:
// 65484 + 50 + 1 = 65535, the largest dictionary.
constexpr int DEFS_DICT_SPARE = 50;

}  // namespace

// The writer starts without a file and gets the temporary one in the body. The -1 values mean that
// nothing is known of the output state, as in forget_output_state.
ps_printer::ps_printer(double pl)
  : tempfp(nullptr), out(nullptr, 72), res(0), space_glyph(nullptr),
    pages_output(0), paper_length(0), equalise_spaces(0), sbuf(),
    sbuf_len(0), sbuf_start_hpos(0), sbuf_vpos(0), sbuf_end_hpos(0),
    sbuf_space_width(0), sbuf_space_count(0), sbuf_space_diff_count(0),
    sbuf_space_code(-1), sbuf_kern(0), subencodings(nullptr),
    output_hpos(-1), output_vpos(-1), output_draw_point_size(-1),
    line_thickness(-1), output_line_thickness(-1), output_space_code(32),
    ndefined_styles(0), next_encoding_index(0), next_subencoding_index(0),
    ndefs(0), invis_count(0)
{
  tempfp = xtmpfile();
  use_document_buffer(tempfp);
  out.set_file(tempfp, true);
  if (linewidth < 0)
    linewidth = 40;
  if (device_desc.hor != 1)
    fatal("horizontal resolution must be 1");
  if (device_desc.vert != 1)
    fatal("vertical resolution must be 1");
  if (device_desc.res % (device_desc.sizescale * 72) != 0)
    fatal("res must be a multiple of 72*sizescale");
  // Splits the resolution into a factor and a power of ten: 72000 becomes 72 with three decimals.
  // The factor goes into the setup as RES, and the decimals let the writer print position 36000 as
  // 36.
  int r = device_desc.res;
  int point = 0;
  while (r % 10 == 0) {
    r /= 10;
    point++;
  }
  res = r;
  out.set_fixed_point(point);
  space_glyph = name_to_glyph("space");
  // A length of 0 means none was given, and the device description decides. Otherwise pl is in
  // inches, turned into device units and rounded; 11 inches is the last resort.
  if (pl == 0)
    paper_length = device_desc.paperlength;
  else
    paper_length = int(pl * device_desc.res + .5);
  if (paper_length == 0)
    paper_length = 11 * device_desc.res;
  equalise_spaces = device_desc.res >= 72000;
}

// Sets values that no real state can equal, so that later comparisons fail and everything is
// written again. Styles defined so far are dropped too and must be defined anew. The run still
// being collected is not touched.
void ps_printer::forget_output_state()
{
  output_style.f = nullptr;
  output_style_state = 0;
  output_hpos = output_vpos = -1;
  output_draw_point_size = output_line_thickness = -1;
  ndefined_styles = 0;
}

void ps_printer::begin_page(int n)
{
  out.begin_comment("Page:").comment_arg(i_to_a(n));
  // The second argument is the page's place in the document, counted from 1, whatever number n it
  // bears: a document starting at page 5 opens with "5 1".
  out.comment_arg(i_to_a(++pages_output)).end_comment();
  forget_output_state();
  // A word space left over at the end of the page before must not put a blank into the first run
  // of this one.
  word_space_pending = false;
  output_space_code = 32;
  out.simple_comment("BeginPageSetup").put_symbol("BP")
     .simple_comment("EndPageSetup");
}

void ps_printer::end_page(int)
{
  // The last run has to be written while its page is open and before the colour changes back.
  flush_sbuf();
  set_color(&default_color);
  out.put_symbol("EP");
  if (invis_count != 0) {
    error("missing `endinvis' command");
    // Keeps an unclosed region from reaching into the next page.
    invis_count = 0;
  }
}

// The comments before the prologue.
void ps_printer::write_header()
{
  fputs("%!PS-Adobe-", stdout);
  fputs(broken_flags & USE_PS_ADOBE_2_0 ? "2.0\n" : "3.0\n", stdout);
  // From here the writer goes to the standard output, without holding bytes, so its output and the
  // direct stdio calls keep their order.
  out.set_file(stdout);
  if (cmyk_flag)
    out.begin_comment("Extensions:").comment_arg("CMYK").end_comment();
  out.begin_comment("Creator:").comment_arg("vemta").comment_arg("version")
     .comment_arg(version_string).end_comment();
  time_t t = time(nullptr);
  fputs("%%CreationDate: ", stdout);
  // The text from ctime brings its own newline.
  fputs(ctime(&t), stdout);
  // Fonts must be registered before the resource manager prints its comments. One without an
  // internal name is reported and left out.
  for (font_pointer_list *p = font_list; p != nullptr; p = p->next) {
    const char *nm = p->p->get_internal_name();
    if (nm == nullptr)
      error("no internalname specified for font `%1'", p->p->get_name());
    else
      rm.need_font(nm);
  }
  rm.print_header_comments(out);
  out.begin_comment("Pages:").comment_arg(i_to_a(pages_output)).end_comment();
  out.begin_comment("PageOrder:").comment_arg("Ascend").end_comment();
  if (!(broken_flags & NO_PAPERSIZE)) {
    int w = media_width();
    int h = media_height();
    if (w > 0 && h > 0)
      fprintf(stdout, "%%%%DocumentMedia: %s %d %d %d %s %s\n", "Default", w,
              h, 0, "()", "()");
    else {
      if (h <= 0)
        warning("bad paper height, defaulting to 11i");
      if (w <= 0)
        warning("bad paper width");
    }
  }
  out.begin_comment("Orientation:")
     .comment_arg(landscape_flag ? "Landscape" : "Portrait").end_comment();
  if (ncopies != 1) {
    // fprintf bypasses the writer and its column count, so the writer's line must be ended first.
    out.end_line();
    fprintf(stdout, "%%%%Requirements: numcopies(%d)\n", ncopies);
  }
  out.simple_comment("EndComments");
  if (!(broken_flags & NO_PAPERSIZE)) {
    out.simple_comment("BeginDefaults");
    fprintf(stdout, "%%%%PageMedia: %s\n", "Default");
    out.simple_comment("EndDefaults");
  }
}

void ps_printer::write_defs_dict()
{
  // Three definitions give a dictionary of 3 + 50 + 1 = 54 entries; with none, it has one, for
  // "u". The count is changed in place, so this can run only once for a document.
  if (ndefs > 0)
    ndefs += DEFS_DICT_SPARE;
  out.put_literal_symbol(defs_dict_name).put_number(ndefs + 1)
     .put_symbol("dict").put_symbol("def").put_symbol(defs_dict_name)
     .put_symbol("begin").put_literal_symbol("u").put_delimiter('{')
     .put_fix_number(1).put_symbol("mul").put_delimiter('}')
     .put_symbol("bind").put_symbol("def");
  defs += '\0';
  out.special(defs.contents());
  out.put_symbol("end");
}

// The setup: paper, downloaded fonts, the prologue's dictionary, the
// definitions of the device controls and the fonts' encodings.
void ps_printer::write_setup()
{
  media_set();
  rm.document_setup(out);
  // Stays open through all the pages; the "end" after the Trailer comment closes it.
  out.put_symbol(dict_name).put_symbol("begin");
  write_defs_dict();
  if (ncopies != 1)
    out.put_literal_symbol("#copies").put_number(ncopies).put_symbol("def");
  out.put_literal_symbol("RES").put_number(res).put_symbol("def");
  out.put_literal_symbol("PL");
  if (guess_flag)
    out.put_symbol("PLG");
  else
    out.put_fix_number(paper_length);
  out.put_symbol("def");
  out.put_literal_symbol("LS").put_symbol(landscape_flag ? "true" : "false")
     .put_symbol("def");
  if (manual_feed_flag)
    out.begin_comment("BeginFeature:").comment_arg("*ManualFeed")
       .comment_arg("True").end_comment().put_symbol("MANUAL")
       .simple_comment("EndFeature");
  // Encodings get their index when a font is first selected, so the list is complete only after
  // the last page.
  encode_fonts();
  encode_subfonts();
}

ps_printer::~ps_printer()
{
  // The writer still points at the temporary file here, so the trailer lands behind the pages.
  out.simple_comment("Trailer").put_symbol("end").simple_comment("EOF");
  // Held bytes must reach the file before the seek, or the end of the document would be missing
  // from the copy.
  out.release();
  if (fseek(tempfp, 0L, SEEK_SET) < 0)
    fatal("fseek on temporary file failed");
  write_header();
  out.simple_comment("BeginProlog");
  rm.output_prolog(out);
  // Without a setup section, EndProlog moves behind the setup, which then counts as part of the
  // prologue.
  if (!(broken_flags & NO_SETUP_SECTION)) {
    out.simple_comment("EndProlog");
    out.simple_comment("BeginSetup");
  }
  write_setup();
  out.simple_comment(broken_flags & NO_SETUP_SECTION ? "EndProlog"
                                                     : "EndSetup");
  // The pages are copied as they are and begin with a comment, which has to stand at the start of
  // a line.
  out.end_line();
  out.copy_file(tempfp);
  fclose(tempfp);
}
