// The abstract printer of the output drivers and the drawing state that
// the intermediate output reader hands to it.
#ifndef VEMTA_PRINTER_H
#define VEMTA_PRINTER_H

#include <stddef.h>

#include "color.h"
#include "font.h"
#include "glyph.h"

// The reader's drawing state; printers read it during a call only (and
// set_word moves its position).
struct environment {
  int fontno;   // font position selected with "f"; -1 before any
  int size;     // type size in scaled points
  int hpos;     // current position in basic units
  int vpos;
  int height;   // character height in scaled points; 0: same as size
  int slant;    // character slant in degrees
  color *col;   // glyph and line colour
  color *fill;  // fill colour
  // Changes (the reader adds one) whenever fontno, size, height, slant or
  // *col changes or a font is mounted, so that a printer may keep what it
  // works out from them for a text command while it stays the same.
  unsigned long long text_state = 1;
};

// Reports a motion refused by move_position.
void motion_out_of_range();
// Moves a position by d; a position beyond the range of int is refused.
inline void move_position(int *posp, long long d)
{
  long long pos = *posp + d;
  if (pos == static_cast<int>(pos)) [[likely]]
    *posp = int(pos);
  else
    motion_out_of_range();
}

struct font_pointer_list {
  font *p;
  font_pointer_list *next;

  font_pointer_list(font *f, font_pointer_list *fp) : p(f), next(fp) {}
};

class printer {
public:
  // Highest font position that "x font" may fill.
  static constexpr int MAX_FONT_POSITION = 65535;

  printer();
  virtual ~printer();
  printer(const printer &) = delete;
  printer &operator=(const printer &) = delete;

  void load_font(int n, const char *nm);
  // Inline for a glyph whose width in the font and size is known already.
  void set_ascii_char(unsigned char c, const environment *env,
                      int *widthp = 0)
  {
    const byte_metrics &cache = byte_metrics_cache[latest_byte_metrics];
    glyph *g = ascii_glyphs[c];
    int w = cache.width[c];
    if (g == nullptr || w == byte_metrics::UNKNOWN
        || cache.fontno != env->fontno || cache.size != env->size) {
      set_ascii_char_looked_up(c, env, widthp);
      return;
    }
    set_char(g, cache.f, env, w, nullptr);
    if (widthp != nullptr)
      *widthp = w;
  }
  // The word of a text command: the glyph of each byte at env's position,
  // which then moves by the glyph's width and kern (by the kern alone when
  // the glyph cannot be printed).  A driver may print the word in a loop
  // of its own, over byte_metrics_for.
  virtual void set_word(const char *s, size_t n, int kern, environment *env);
  void set_special_char(const char *nm, const environment *env,
                        int *widthp = 0);
  virtual void set_numbered_char(int n, const environment *env,
                                 int *widthp = 0);
  glyph *set_char_and_width(const char *nm, const environment *env,
                            int *widthp, font **f);
  font *get_font_from_index(int fontno);

  virtual void draw(int code, int *p, int np, const environment *env);
  virtual void change_color(const environment *env);
  virtual void change_fill_color(const environment *env);
  virtual void begin_page(int n) = 0;
  virtual void end_page(int page_length) = 0;
  virtual font *make_font(const char *nm);
  virtual void end_of_line();
  // The word marker: an inter-word space of the document begins at env's
  // position (the motion that makes it follows).  Only a driver that tells
  // word spaces apart from other gaps needs it.
  virtual void word_space(const environment *env);
  virtual void special(char *arg, const environment *env, char type = 'p');
  virtual void devtag(char *arg, const environment *env, char type = 'p');

protected:
  font_pointer_list *font_list;
  font **font_table;
  int nfonts;

  // The widths and codes of the one-byte glyphs in one font position and
  // size, each looked up in the font f on first use (and forgotten when
  // another font is mounted there); a glyph the font lacks stays UNKNOWN
  // and is looked up (and reported) every time.
  struct byte_metrics {
    static constexpr int UNKNOWN = -2147483647 - 1;
    int fontno = -1;
    int size = -1;
    font *f = nullptr;  // null while no width is known
    int width[256];
    int code[256];

    byte_metrics()
    {
      for (int &w : width)
        w = UNKNOWN;
    }
  };
  // The entry of env's font position and size, for a driver's word loop:
  // set_ascii_char with that environment fills the same entry, and it
  // stays the entry of that position and size until a font is mounted.
  const byte_metrics &byte_metrics_for(const environment *env)
  {
    const byte_metrics &cache = byte_metrics_cache[latest_byte_metrics];
    if (cache.fontno == env->fontno && cache.size == env->size)
      return cache;
    return metrics_for(env);
  }

private:
  // The glyphs of the one-byte names, looked up on first use: every glyph
  // of a text run is one.
  glyph *ascii_glyphs[256] = {};

  // The last few positions and sizes used.
  static constexpr int NBYTE_METRICS = 4;
  byte_metrics byte_metrics_cache[NBYTE_METRICS];
  int latest_byte_metrics = 0;  // the entry used last
  int oldest_byte_metrics = 0;  // the entry to replace next

  byte_metrics &metrics_for(const environment *env);
  void set_ascii_char_looked_up(unsigned char c, const environment *env,
                                int *widthp);
  void forget_byte_metrics(int fontno);

  font *find_font(const char *nm);
  font *font_at(int fontno);
  glyph *glyph_and_width(glyph *g, const char *nm, const environment *env,
                         int *widthp, font **f);
  void print_glyph(glyph *g, const char *nm, const environment *env,
                   int *widthp, const char *name);
  virtual void set_char(glyph *g, font *f, const environment *env, int w,
                        const char *name) = 0;
};

// Supplied by each driver: a new printer for the device just loaded.
printer *make_printer();

#endif
