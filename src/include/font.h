// Font metrics read from font description files, and the parameters of
// the current device read from its device description DESC.
#ifndef VEMTA_FONT_H
#define VEMTA_FONT_H

#include <cstdio>
#include <span>

#include "glyph.h"

// Handler of the keywords a reader does not know: command word, the rest
// of its line (null when there is none), file name, line number.
typedef void (*FONT_COMMAND_HANDLER)(const char *command, const char *arg,
                                     const char *file, int lineno);

// The current device ("ps", or VEMTA_TYPESETTER when that is set);
// programs assign it from their -T option before loading DESC.
extern const char *device;

// The parameters of the current device, set by font::load_desc from the
// device description DESC.  Each keyword of DESC sets the field of its name.
struct device_description {
  int res = 0;                // device units per inch
  int hor = 1;                // horizontal motion quantum in device units
  int vert = 1;               // vertical motion quantum in device units
  int unitwidth = 0;          // size (scaled points) of the font metrics
  int paperwidth = 0;         // device units
  int paperlength = 0;        // device units
  const char *papersize = nullptr;  // the paper size named in DESC
  int biggestfont = 0;        // most glyphs in one font of the device
  int spare2 = 0;             // read and kept, used by no program
  int sizescale = 1;          // scaled points per point
  int tcommand = 0;           // the driver reads t and u commands
  int pass_filenames = 0;     // the formatter tells the driver file names
  int unscaled_charwidths = 0;  // widths are the same at every size
  int use_charnames_in_special = 0;  // names in device controls are encoded
  int is_unicode = 0;         // the device takes Unicode code points
  const char *image_generator = nullptr;  // program that renders images
  const char **font_name_table = nullptr;  // fonts to mount, null-terminated
  int *sizes = nullptr;       // (lower, upper) pairs, then 0
  const char *family = nullptr;  // the default font family
  const char **style_table = nullptr;  // style names, null-terminated
};

// The one device description of the program (its tables live for the run).
extern device_description device_desc;

// n * x / y rounded to the nearest integer, halves away from zero
// (x >= 0, y > 0); the four-argument form applies a zoom z in thousandths.
int scale_round(int n, int x, int y);
int scale_round(int n, int x, int y, int z);

// One metric entry; several glyphs may share it.  Dimensions are device
// units at unitwidth.
struct font_char_metric {
  signed char type;
  int code;
  int width;
  int height;
  int depth;
  int pre_math_space;  // left italic correction
  int italic_correction;
  int subscript_correction;
  const char *special_device_coding;  // kept by the font; null for none
};

struct font_kern_table;
struct font_pending_kerns;
struct font_widths_cache;
class font_text_store;

class font {
public:
  enum {
    LIG_ff = 1,
    LIG_fi = 2,
    LIG_fl = 4,
    LIG_ffi = 8,
    LIG_ffl = 16
  };

  explicit font(const char *name);
  virtual ~font();
  font(const font &) = delete;
  font &operator=(const font &) = delete;

  // A new font of that name with its description read, or null.  A missing
  // file (or the name DESC) sets *not_found instead of a message when
  // not_found is given; head_only reads only the header, silently.
  static font *load_font(const char *name, int *not_found = 0,
                         int head_only = 0);
  // Reads this font's description file; 1 on success, 0 after a message.
  int load(int *not_found = 0, int head_only = 0);

  // Metrics, in device units at the size point_size (scaled points).
  int contains(glyph *g);
  int get_width(glyph *g, int point_size);
  int get_height(glyph *g, int point_size);
  int get_depth(glyph *g, int point_size);
  int get_italic_correction(glyph *g, int point_size);
  int get_left_italic_correction(glyph *g, int point_size);
  int get_subscript_correction(glyph *g, int point_size);
  int get_space_width(int point_size);
  int get_kern(glyph *g1, glyph *g2, int point_size);  // 0 for no kern
  bool has_kern_pairs() const
  {
    return kern_table != nullptr || pending_kerns != nullptr;
  }
  // Whether the glyph names of kern pairs are looked up when the first
  // kern is asked for (the default) or as the font is read (the formatter,
  // which kerns its text).  The pairs are checked as they are read, and
  // their errors reported then, either way.
  static void set_kern_pairs_on_demand(bool on) { kern_pairs_on_demand = on; }
  int get_skew(glyph *g, int point_size, int sl);      // sl: extra slant
  int get_character_type(glyph *g);
  // Inline for the glyphs the font lists: the drivers ask for every glyph.
  int get_code(glyph *g)
  {
    std::span<const int> marks;
    return get_code(g, marks);
  }
  // The same, with the combining marks written after that character, in
  // its place: the rest of a glyph named by a sequence of code points
  // ("u0071_0302") that a Unicode device has without an entry and Unicode
  // has no one character for.  Empty for every other glyph.
  int get_code(glyph *g, std::span<const int> &marks)
  {
    unsigned index = unsigned(glyph_to_index(g));
    if (index < unsigned(nindices) && ch_index[index] >= 0) {
      marks = {};
      return ch[ch_index[index]].code;
    }
    return get_unlisted_code(g, marks);
  }
  const char *get_special_device_encoding(glyph *g);   // or null
  int has_ligature(int mask);  // the bits of mask (LIG_...) the font has
  int is_special();
  const char *get_name();
  const char *get_internal_name();                     // or null
  void set_zoom(int factor);   // thousandths, >= 0; 1000 means none
  int get_zoom();              // 0 for none

  // The device description.
  static int load_desc();
  static FONT_COMMAND_HANDLER
  set_unknown_desc_command_handler(FONT_COMMAND_HANDLER handler);
  // The handler of the DESC keywords the reader does not know, or null.
  static FONT_COMMAND_HANDLER unknown_desc_command_handler;
  static const char *get_image_generator();

  // A paper size name (any case), a custom size "length,width" with a unit
  // (i, c, p, P) after each number, or a file whose first line holds one.
  // Gives the name ("custom" for a custom size) and the dimensions in
  // inches; each out-parameter may be null.  1 when p denotes a size.
  static int scan_papersize(const char *p, const char **size,
                            double *length, double *width);
  // Converts *value in the unit ('i', 'c', 'p', 'P') to inches.
  static int unit_scale(double *value, char unit);

  // The font path: "dev" + device + "/" + name along it.
  static void command_line_font_dir(const char *dir);
  // *pathp, when given, gets the path found (freed by the caller with
  // delete[]).  Null when not found.
  static FILE *open_file(const char *name, char **pathp = 0);

protected:
  // Called for each header keyword the reader does not know; arg is the
  // rest of the line (null when there is none).  Ignored by default.
  virtual void handle_unknown_font_command(const char *command,
                                           const char *arg,
                                           const char *filename, int lineno);

protected:
  unsigned ligatures;
  font_kern_table *kern_table;  // null when the font has no kern pairs
  font_pending_kerns *pending_kerns;  // pairs not yet looked up, or null
  int space_width;
  int special;
  char *name;
  char *internalname;
  double slant;
  int zoom;
  int *ch_index;
  int nindices;
  font_char_metric *ch;
  int ch_used;
  int ch_size;
  font_widths_cache *widths_cache;
  font_text_store *texts;  // the entries' device codings

private:
  const font_char_metric *metric(glyph *g);
  int get_unlisted_code(glyph *g, std::span<const int> &marks);
  const font_char_metric &known_metric(glyph *g);
  int scale(int w, int point_size);
  int zoomed_size(int point_size);
  int *cached_widths(int point_size);  // at the zoom
  static int hash_kern(glyph *g1, glyph *g2);
  static void reset_device_parameters();
  void add_entry(glyph *g, const font_char_metric &m);
  void copy_entry(glyph *new_glyph, glyph *old_glyph);
  void add_kern(glyph *g1, glyph *g2, int amount);
  void add_pending_kern(const char *name1, const char *names_end, int amount);
  void look_up_pending_kerns();
  static bool kern_pairs_on_demand;
  void alloc_ch_index(int index);
  void extend_ch();
  void compact();

  friend class font_file_reader;
};

#endif
