// How each node prints itself through the writer of the intermediate
// output, moving the pending position by its width.
#include "kazelout.h"
#include "kmessages.h"
#include "nodes.h"
#include "startup.h"
#include "tfont.h"

void node::zero_width_tprint(kazel_output_file *out)
{
  hunits x = out->get_hpos();
  vunits y = out->get_vpos();
  tprint(out);
  out->moveto(x, y);
}

// Glyphs.

// A glyph of an emboldened, constant-spaced or track-kerned font: its
// plain font's glyph with the extra motions.  Out of line, so that plain
// glyphs take a short path.
[[gnu::noinline]] static void tprint_styled_glyph(kazel_output_file *out,
                                                  charinfo *ci, tfont *tf,
                                                  color *gcol, color *fcol)
{
  tfont *ptf = tf->get_plain();
  hunits offset;
  int bold = tf->get_bold(&offset);
  hunits w = ptf->get_width(ci);
  hunits k = H0;
  hunits x;
  int cs = tf->get_constant_space(&x);
  if (cs) {
    x -= w;
    if (bold)
      x -= offset;
    hunits x2 = x / 2;
    out->right(x2);
    k = x - x2;
  }
  else
    k = tf->get_track_kern();
  if (bold) {
    out->put_char(ci, ptf, gcol, fcol);
    out->right(offset);
  }
  out->put_char_width(ci, ptf, gcol, fcol, w, k);
}

void glyph_node::tprint(kazel_output_file *out)
{
  if (tf->get_plain() == tf)
    out->put_char_width(ci, tf, gcol, fcol, wid, H0);
  else
    tprint_styled_glyph(out, ci, tf, gcol, fcol);
}

// The letters as their glyph nodes and kern pairs print them.
void word_node::tprint(kazel_output_file *out)
{
  if (rest_state != nullptr && count > 1) {
    tprint_in_states(out);
    return;
  }
  if (tf->get_plain() == tf) {
    out->put_word(*this);
    return;
  }
  for (int i = 0; i < count; i++) {
    const letter &l = letters[i];
    out->right(l.kern);
    tprint_styled_glyph(out, l.ci, tf, gcol, fcol);
  }
}

// On the HTML device, each letter as its glyph node prints, the line
// printer's check of the state of the second's node made between them.
void word_node::tprint_in_states(kazel_output_file *out)
{
  if (tf->get_plain() == tf) {
    out->put_letters(*this, 0, 1);
    out->write_state_if_changed(rest_state);
    out->put_letters(*this, 1, count);
    return;
  }
  for (int i = 0; i < count; i++) {
    const letter &l = letters[i];
    if (i == 1)
      out->write_state_if_changed(rest_state);
    out->right(l.kern);
    tprint_styled_glyph(out, l.ci, tf, gcol, fcol);
  }
}

void glyph_node::zero_width_tprint(kazel_output_file *out)
{
  tfont *ptf = tf->get_plain();
  hunits offset;
  int bold = tf->get_bold(&offset);
  hunits x;
  int cs = tf->get_constant_space(&x);
  if (cs) {
    x -= ptf->get_width(ci);
    if (bold)
      x -= offset;
    x = x / 2;
    out->right(x);
  }
  out->put_char(ci, ptf, gcol, fcol);
  if (bold) {
    out->right(offset);
    out->put_char(ci, ptf, gcol, fcol);
    out->right(-offset);
  }
  if (cs)
    out->right(-x);
}

void composite_node::tprint(kazel_output_file *out)
{
  hunits bold_offset;
  int is_bold = tf->get_bold(&bold_offset);
  hunits track_kern = tf->get_track_kern();
  hunits constant_space;
  int is_constant_spaced = tf->get_constant_space(&constant_space);
  hunits x = H0;
  if (is_constant_spaced) {
    x = constant_space;
    for (node *tem = n; tem; tem = tem->next)
      x -= tem->width();
    if (is_bold)
      x -= bold_offset;
    hunits x2 = x / 2;
    out->right(x2);
    x -= x2;
  }
  if (is_bold) {
    hunits hpos = out->get_hpos();
    vunits vpos = out->get_vpos();
    tprint_reverse_node_list(out, n);
    out->moveto(hpos, vpos);
    out->right(bold_offset);
  }
  tprint_reverse_node_list(out, n);
  if (is_constant_spaced)
    out->right(x);
  out->right(track_kern);
}

void kern_pair_node::tprint(kazel_output_file *out)
{
  n1->tprint(out);
  out->right(amount);
  n2->tprint(out);
}

void dbreak_node::tprint(kazel_output_file *out)
{
  tprint_reverse_node_list(out, none);
}

void break_char_node::tprint(kazel_output_file *out) { ch->tprint(out); }

void break_char_node::zero_width_tprint(kazel_output_file *out)
{
  ch->zero_width_tprint(out);
}

// Spaces and motions.

static void print_motion(kazel_output_file *out, hunits n, color *col)
{
  out->fill_color(col);
  out->right(n);
}

// An unpaddable space: on the HTML device a no-break space glyph; on the
// others marked as a word space, as it is one of the text.
static void print_unpaddable(kazel_output_file *out, hunits n, color *col)
{
  out->fill_color(col);
  if (settings.is_html)
    out->put_html_space(n);
  else
    out->word_marker();
  out->right(n);
}

void space_node::tprint(kazel_output_file *out) { print_motion(out, n, col); }

void hmotion_node::tprint(kazel_output_file *out) { print_motion(out, n, col); }

void space_char_hmotion_node::tprint(kazel_output_file *out)
{
  print_unpaddable(out, n, col);
}

// word_space_node::tprint is beside the line printer (kazelout.cpp), which
// calls it at every word space.

void unbreakable_space_node::tprint(kazel_output_file *out)
{
  print_unpaddable(out, n, col);
}

void vmotion_node::tprint(kazel_output_file *out)
{
  out->fill_color(col);
  out->down(n);
}

// Rules.

void hline_node::tprint(kazel_output_file *out)
{
  hunits len = x;
  if (len < H0) {
    out->right(len);
    len = -len;
  }
  if (n == nullptr) {
    out->right(len);
    return;
  }
  hunits w = n->width();
  if (w <= H0) {
    error("horizontal line drawing character must have positive width");
    out->right(len);
    return;
  }
  int i = len / w;
  if (i == 0) {
    hunits xx = len - w;
    hunits xx2 = xx / 2;
    out->right(xx2);
    if (out->is_on())
      n->tprint(out);
    out->right(xx - xx2);
    return;
  }
  hunits rem = len - w * i;
  if (rem > H0) {
    if (n->overlaps_horizontally()) {
      if (out->is_on())
        n->tprint(out);
      out->right(rem - w);
    }
    else
      out->right(rem);
  }
  while (--i >= 0)
    if (out->is_on())
      n->tprint(out);
}

// The last copy of a vertical rule's glyph, which moves right.
static void print_last_copy(kazel_output_file *out, node *n)
{
  if (out->is_on())
    n->tprint(out);
}

void vline_node::tprint(kazel_output_file *out)
{
  if (n == nullptr) {
    out->down(x);
    return;
  }
  vunits h = vunits(n->size());
  if (h <= V0) {
    out->down(x);  // a glyph without size cannot be stacked
    return;
  }
  int overlaps = n->overlaps_vertically();
  if (x < V0) {
    vunits y = -x;
    int i = y / h;
    vunits rem = y - h * i;
    if (i == 0) {
      out->right(n->width());
      out->down(-rem);
      return;
    }
    while (--i > 0) {
      n->zero_width_tprint(out);
      out->down(-h);
    }
    if (overlaps) {
      n->zero_width_tprint(out);
      out->down(-rem);
      print_last_copy(out, n);
      out->down(-h);
    }
    else {
      print_last_copy(out, n);
      out->down(-h - rem);
    }
  }
  else {
    int i = x / h;
    vunits rem = x - h * i;
    if (i == 0) {
      out->down(rem);
      out->right(n->width());
      return;
    }
    out->down(h);
    if (overlaps)
      n->zero_width_tprint(out);
    out->down(rem);
    while (--i > 0) {
      n->zero_width_tprint(out);
      out->down(h);
    }
    print_last_copy(out, n);
  }
}

// Zero-width material, overstrikes and piles.

void zero_width_node::tprint(kazel_output_file *out)
{
  if (n == nullptr)
    return;
  if (n->next == nullptr) {
    n->zero_width_tprint(out);
    return;
  }
  hunits hpos = out->get_hpos();
  vunits vpos = out->get_vpos();
  for (node *tem = n; tem; tem = tem->next)
    tem->tprint(out);
  out->moveto(hpos, vpos);
}

void overstrike_node::tprint(kazel_output_file *out)
{
  hunits pos = H0;
  for (node *tem = list; tem; tem = tem->next) {
    hunits x = (max_width - tem->width()) / 2;
    out->right(x - pos);
    pos = x;
    tem->zero_width_tprint(out);
  }
  out->right(max_width - pos);
}

void bracket_node::tprint(kazel_output_file *out)
{
  if (list == nullptr)
    return;
  int npieces = 0;
  for (node *tem = list; tem; tem = tem->next)
    ++npieces;
  vunits h = vunits(list->size());
  vunits totalh = h * npieces;
  vunits y = (totalh - h) / 2;
  out->down(y);
  for (node *tem = list; tem; tem = tem->next) {
    tem->zero_width_tprint(out);
    out->down(-h);
  }
  out->right(max_width);
  out->down(totalh - y);
}

// Wrappers.

void italic_corrected_node::tprint(kazel_output_file *out)
{
  n->tprint(out);
  out->right(x);
}

void left_italic_corrected_node::tprint(kazel_output_file *out)
{
  if (n) {
    out->right(x);
    n->tprint(out);
  }
}

// Drawings.

void draw_node::tprint(kazel_output_file *out)
{
  out->draw(code, point, npoints, sz, gcol, fcol);
}
