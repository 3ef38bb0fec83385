// Device-control, output-suppression and tag nodes.
#include "special.h"

#include <cstdio>
#include <cstring>

#include "div.h"
#include "env.h"
#include "escapes.h"
#include "fonttable.h"
#include "kazelout.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "reg.h"
#include "request.h"
#include "startup.h"
#include "tfont.h"
#include "token.h"

// Device controls.

// The current environment's font at its size, or null without a font.
static tfont *current_tfont()
{
  int fontno = env_definite_font(curenv);
  if (!is_good_fontno(fontno))
    return nullptr;
  tfont *tf = font_table[fontno]->get_tfont(curenv->get_font_size(),
                                            curenv->get_char_height(),
                                            curenv->get_char_slant(), fontno);
  return curenv->is_composite() ? tf->get_plain() : tf;
}

special_node::special_node(const macro &m, int n)
  : mac(new macro(m)), tf(current_tfont()), gcol(curenv->get_glyph_color()),
    fcol(curenv->get_fill_color()), no_init_string(n)
{
  is_special = 1;
}

special_node::special_node(const macro &m, tfont *t, color *gc, color *fc,
                           statem *s, int divlevel, int n)
  : node(nullptr, s, divlevel), mac(new macro(m)), tf(t), gcol(gc), fcol(fc),
    no_init_string(n)
{
  is_special = 1;
}

special_node::~special_node() { delete mac; }

node *special_node::copy()
{
  return new special_node(*mac, tf, gcol, fcol, state, div_nest_level,
                          no_init_string);
}

int special_node::ends_sentence() { return 2; }
tfont *special_node::get_tfont() { return tf; }

void special_node::tprint_start(kazel_output_file *out)
{
  out->start_special(tf, gcol, fcol, no_init_string);
}

void special_node::tprint_char(kazel_output_file *out, unsigned char c)
{
  out->special_char(c);
}

void special_node::tprint_end(kazel_output_file *out) { out->end_special(); }

void special_node::tprint(kazel_output_file *out)
{
  tprint_start(out);
  string_iterator iter(*mac);
  for (;;) {
    node *nd = nullptr;
    int c = iter.get(&nd);
    delete nd;
    if (c == EOF)
      break;
    for (const char *s = ::asciify(c); *s; s++)
      tprint_char(out, *s);
  }
  tprint_end(out);
}

int special_node::same(node *nd)
{
  special_node *s = static_cast<special_node *>(nd);
  return *mac == *s->mac && tf == s->tf && gcol == s->gcol && fcol == s->fcol
         && no_init_string == s->no_init_string;
}

node_kind special_node::kind() { return node_kind::special_node; }

// Output suppression and image regions.

namespace {
char last_position = 0;
char *last_image_filename = nullptr;
int last_image_id = 0;
int suppress_start_page = 0;
const int IMAGE_NAME_MAX = 8192;
}  // namespace

suppress_node::suppress_node(int on_or_off, int issue_limits)
  : is_on(on_or_off), emit_limits(issue_limits), position(0), image_id(0)
{}

suppress_node::suppress_node(symbol f, char p, int id)
  : is_on(2), emit_limits(0), filename(f), position(p), image_id(id)
{
  is_special = 1;
}

suppress_node::suppress_node(int issue_limits, int on_or_off, symbol f, char p,
                             int id, statem *s, int divlevel)
  : node(nullptr, s, divlevel), is_on(on_or_off), emit_limits(issue_limits),
    filename(f), position(p), image_id(id)
{}

node *suppress_node::copy()
{
  return new suppress_node(emit_limits, is_on, filename, position, image_id,
                           state, div_nest_level);
}

void suppress_node::put(kazel_output_file *out, const char *s)
{
  for (; *s; s++)
    out->special_char(*s);
}

void format_image_name(char *buf, int size, const char *tmpl, int id)
{
  vemta_assert(size > 0);
  int len = 0;
  int substituted = 0;
  for (const char *p = tmpl; *p && len < size - 1; p++) {
    if (!substituted && p[0] == '%' && p[1] == 'd') {
      const char *digits = i_to_a(id);
      for (; *digits && len < size - 1; digits++)
        buf[len++] = *digits;
      substituted = 1;
      p++;
    }
    else
      buf[len++] = *p;
  }
  buf[len] = '\0';
}

static int get_reg_int(const char *p)
{
  reg *r = static_cast<reg *>(number_reg_dictionary.lookup(symbol(p)));
  units prev_value;
  if (r && r->get_value(&prev_value))
    return int(prev_value);
  warning(WARN_REG, "number register `%1' not defined", p);
  return 0;
}

static const char *get_reg_str(const char *p)
{
  reg *r = static_cast<reg *>(number_reg_dictionary.lookup(symbol(p)));
  if (r)
    return r->get_string();
  warning(WARN_REG, "register `%1' not defined", p);
  return nullptr;
}

static void put_html_image_tags(suppress_node *sn, kazel_output_file *out,
                                const char *name)
{
  const char *tag = nullptr;
  switch (last_position) {
  case 'c':
    tag = "devtag:.centered-image";
    break;
  case 'r':
    tag = "devtag:.right-image";
    break;
  case 'l':
    tag = "devtag:.left-image";
    break;
  }
  if (tag) {
    out->start_special();
    sn->put(out, tag);
  }
  out->end_special();
  out->start_special();
  sn->put(out, "devtag:.auto-image ");
  sn->put(out, name);
  out->end_special();
}

static void write_region_line(const char *name)
{
  int minx = get_reg_int("opminx");
  int miny = get_reg_int("opminy");
  int maxx = get_reg_int("opmaxx");
  int maxy = get_reg_int("opmaxy");
  int right_margin = wrapping_add(get_reg_int(".o"), get_reg_int(".l"));
  const char *input_name = get_reg_str(".F");
  fprintf(stderr, "jovhtml-info:page %d  %d  %d  %d  %d  %d  %s  %d  %d  %s\n",
          topdiv->get_page_number(), minx, miny, maxx, maxy, right_margin, name,
          device_desc.hor, device_desc.vert, input_name ? input_name : "");
  fflush(stderr);
}

void suppress_node::tprint(kazel_output_file *out)
{
  int current_page = topdiv->get_page_number();
  if (is_on == 2) {
    last_position = position;
    delete[] last_image_filename;
    last_image_filename = strsave(filename.contents());
    last_image_id = image_id;
  }
  else if (emit_limits) {
    char name[IMAGE_NAME_MAX];
    name[0] = '\0';
    if (last_image_filename)
      format_image_name(name, IMAGE_NAME_MAX, last_image_filename,
                        last_image_id);
    if (settings.is_html)
      put_html_image_tags(this, out, name);
    else {
      if (suppress_start_page > 0 && current_page != suppress_start_page)
        error("suppression limit registers span more than one page;\n"
              "image description %1 will be wrong",
              image_no);
      write_region_line(name);
    }
  }
  else {
    if (is_on) {
      out->on();
      reset_output_registers();
    }
    else
      out->off();
    suppress_start_page = current_page;
  }
}

int suppress_node::same(node *nd)
{
  suppress_node *s = static_cast<suppress_node *>(nd);
  return is_on == s->is_on && emit_limits == s->emit_limits
         && filename == s->filename && position == s->position
         && image_id == s->image_id;
}

node_kind suppress_node::kind() { return node_kind::suppress_node; }
int suppress_node::force_tprint() { return is_on; }
int suppress_node::is_tag() { return is_on; }

// Tags.

tag_node::tag_node() : delayed(0) { is_special = 1; }

tag_node::tag_node(string s, int delay) : tag_string(s), delayed(delay)
{
  is_special = !delay;
}

tag_node::tag_node(string s, statem *st, int divlevel, int delay)
  : node(nullptr, st, divlevel), tag_string(s), delayed(delay)
{
  is_special = !delay;
}

node *tag_node::copy()
{
  return new tag_node(tag_string, state, div_nest_level, delayed);
}

int tag_node::ends_sentence() { return 2; }

void tag_node::tprint(kazel_output_file *out)
{
  if (delayed)
    out->add_to_tag_list(tag_string);
  else
    out->write_tag(tag_string);
}

int tag_node::same(node *nd)
{
  tag_node *t = static_cast<tag_node *>(nd);
  return tag_string == t->tag_string && delayed == t->delayed;
}

node_kind tag_node::kind() { return node_kind::tag_node; }
int tag_node::force_tprint() { return !delayed; }
int tag_node::is_tag() { return !delayed; }
