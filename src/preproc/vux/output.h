// The values every part of vux computes with (positions, line types, text
// pieces, arrowheads) and the interface of the drawing back-ends.
#ifndef VUX_OUTPUT_H
#define VUX_OUTPUT_H

class object;

// A label or variable: an object, or a plain position (a variable's value
// is its x).
struct place {
  object* obj;
  double x, y;
};

struct position {
  double x, y;
  position() : x(0), y(0) {}
  position(double a, double b) : x(a), y(b) {}
  position(const place& pl);  // an object's origin, or the place's x, y
  position& operator+=(const position& a) { x += a.x; y += a.y; return *this; }
  position& operator-=(const position& a) { x -= a.x; y -= a.y; return *this; }
  position& operator*=(double a) { x *= a; y *= a; return *this; }
  position& operator/=(double a) { x /= a; y /= a; return *this; }
};

// An offset or a size (width in x, height in y).
using distance = position;

inline position operator-(const position& a) { return position(-a.x, -a.y); }
inline position operator+(const position& a, const position& b) { return position(a.x + b.x, a.y + b.y); }
inline position operator-(const position& a, const position& b) { return position(a.x - b.x, a.y - b.y); }
inline position operator*(const position& a, double n) { return position(a.x * n, a.y * n); }
inline position operator/(const position& a, double n) { return position(a.x / n, a.y / n); }
// The dot product.
inline double operator*(const position& a, const position& b) { return a.x * b.x + a.y * b.y; }
inline bool operator==(const position& a, const position& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const position& a, const position& b) { return !(a == b); }
double hypot(const position& a);

struct line_type {
  enum { invisible, solid, dotted, dashed } type = solid;
  double dash_width = 0;  // dash length, or the distance between dots
  double thickness = 1;   // points; negative for the back-end's default
};

enum hadjustment { CENTER_ADJUST, LEFT_ADJUST, RIGHT_ADJUST };
enum vadjustment { NONE_ADJUST, ABOVE_ADJUST, BELOW_ADJUST };

struct adjustment {
  hadjustment h = CENTER_ADJUST;
  vadjustment v = NONE_ADJUST;
};

// One string of an object's text as the back-ends receive it.
struct text_piece {
  char* text = nullptr;  // owned
  adjustment adj;
  const char* filename = nullptr;
  int lineno = -1;
  text_piece() = default;
  text_piece(const text_piece&) = delete;
  text_piece& operator=(const text_piece&) = delete;
  ~text_piece() { delete[] text; }
};

struct arrow_head_type {
  double height = 0;  // along the line
  double width = 0;   // across it, in full
  int solid = 0;
};

class output {
public:
  output() = default;
  output(const output&) = delete;
  output& operator=(const output&) = delete;
  virtual ~output();
  virtual void start_picture(double sc, const position& ll, const position& ur) = 0;
  virtual void finish_picture() = 0;
  virtual void circle(const position& cent, double rad, const line_type& lt, double fill) = 0;
  virtual void text(const position& center, text_piece* v, int n, double angle) = 0;
  virtual void line(const position& start, const position* v, int n, const line_type& lt) = 0;
  virtual void polygon(const position* v, int n, const line_type& lt, double fill) = 0;
  virtual void spline(const position& start, const position* v, int n, const line_type& lt) = 0;
  virtual void arc(const position& start, const position& cent, const position& end,
                   const line_type& lt) = 0;
  virtual void ellipse(const position& cent, const distance& dim, const line_type& lt,
                       double fill) = 0;
  virtual void rounded_box(const position& cent, const distance& dim, double rad,
                           const line_type& lt, double fill, const char* color_fill) = 0;
  virtual void command(const char* s, const char* filename, int lineno) = 0;
  virtual void set_location(const char* filename, int lineno);
  virtual void set_color(const char* color_fill, const char* color_outlined) = 0;
  virtual void reset_color() = 0;
  virtual const char* get_last_filled() = 0;
  virtual const char* get_outline_color() = 0;
  virtual int supports_filled_polygons();
  virtual void begin_block(const position& ll, const position& ur);
  virtual void end_block();

  void set_desired_width_height(double wid, double ht);
  void set_args(const char* s);
  // Picture units per inch for a picture of the given extent.
  double compute_scale(double sc, const position& ll, const position& ur) const;

protected:
  char* args = nullptr;  // the rest of the ".PS" line, or null
  double desired_height = 0;
  double desired_width = 0;
};

// The program's one back-end, chosen by the options.
extern output* out;

output* make_kazel_output();
output* make_tex_output();
output* make_tpic_output();

// One arrowhead with its tip at pos pointing along dir.
void draw_arrow(const position& pos, const distance& dir, const arrow_head_type& aht,
                const line_type& lt, const char* outline_color_for_fill);

#endif
