// The objects of a picture: the class tree, the list that holds a picture,
// and the bounding box.
#ifndef VUX_OBJECT_H
#define VUX_OBJECT_H

#include "output.h"
#include "ptable.h"

declare_ptable(place);

enum object_type {
  OTHER_OBJECT,
  BOX_OBJECT,
  CIRCLE_OBJECT,
  ELLIPSE_OBJECT,
  ARC_OBJECT,
  SPLINE_OBJECT,
  LINE_OBJECT,
  ARROW_OBJECT,
  MOVE_OBJECT,
  TEXT_OBJECT,
  BLOCK_OBJECT,
  MARK_OBJECT
};

struct bounding_box {
  int blank = 1;
  position ll, ur;
  void encompass(const position& p);
};

class object {
public:
  object* prev = nullptr;
  object* next = nullptr;
  object() = default;
  object(const object&) = delete;
  object& operator=(const object&) = delete;
  virtual ~object();
  virtual position origin();
  virtual double width();
  virtual double radius();
  virtual double height();
  virtual position north();
  virtual position south();
  virtual position east();
  virtual position west();
  virtual position north_east();
  virtual position north_west();
  virtual position south_east();
  virtual position south_west();
  virtual position start();
  virtual position end();
  virtual position center();
  virtual place* find_label(const char* name);
  virtual void move_by(const position& a);
  virtual void update_bounding_box(bounding_box* bb);
  // 0 when a coordinate, size or drawing value is infinite or not a
  // number: such an object cannot be drawn or measured.
  virtual int finite_geometry();
  virtual object_type type() = 0;
  virtual void print();
  virtual void print_text();
};

// One of the position operations of an object, or null for none.
typedef position (object::*corner)();

struct object_list {
  object* head = nullptr;
  object* tail = nullptr;
  void append(object* obj);
  // Moves the objects after the last mark into *ol and drops the mark.
  void wrap_up_block(object_list* ol);
};

// One string of an object description, as the parser collects them.
struct text_item {
  text_item* next = nullptr;
  char* text;  // owned
  adjustment adj;
  const char* filename;
  int lineno;
  text_item(char* t, const char* fn, int ln) : text(t), filename(fn), lineno(ln) {}
  text_item(const text_item&) = delete;
  text_item& operator=(const text_item&) = delete;
  ~text_item() { delete[] text; }
};

class graphic_object : public object {
public:
  graphic_object() = default;
  ~graphic_object() override;
  void print_text() override;
  object_type type() override = 0;
  virtual void set_fill(double f);
  virtual void set_xslanted(double s);
  virtual void set_yslanted(double s);
  virtual void set_fill_color(const char* c);
  void set_dotted(double w);
  void set_dashed(double w);
  void set_thickness(double t) { lt.thickness = t; }
  void set_invisible() { lt.type = line_type::invisible; }
  void set_outline_color(const char* c);
  const char* get_outline_color() { return outline_color; }
  void add_text(text_item* items, int is_aligned);
  int finite_geometry() override;

protected:
  int ntext = 0;
  text_piece* text = nullptr;
  int aligned = 0;
  line_type lt;
  char* outline_color = nullptr;
  char* color_fill = nullptr;
};

class rectangle_object : public graphic_object {
public:
  explicit rectangle_object(const distance& d) : dim(d) {}
  position origin() override { return cent; }
  double width() override { return dim.x; }
  double height() override { return dim.y; }
  position north() override;
  position south() override;
  position east() override;
  position west() override;
  position north_east() override;
  position north_west() override;
  position south_east() override;
  position south_west() override;
  position center() override { return cent; }
  void move_by(const position& a) override { cent += a; }
  void update_bounding_box(bounding_box* bb) override;
  int finite_geometry() override;

protected:
  position cent;
  distance dim;
};

class closed_object : public rectangle_object {
public:
  explicit closed_object(const distance& d) : rectangle_object(d) {}
  ~closed_object() override;
  void set_fill(double f) override;
  void set_xslanted(double s) override { xslanted = s; }
  void set_yslanted(double s) override { yslanted = s; }
  void set_fill_color(const char* c) override;
  int finite_geometry() override;

protected:
  double fill = -1;
  double xslanted = 0;
  double yslanted = 0;
  char* color_fill = nullptr;  // the fill colour of a closed object
  // Nothing is written for an invisible shape without fill or colour.
  int shows_nothing() const;
};

class box_object : public closed_object {
public:
  box_object(const distance& d, double r);
  position north_east() override;
  position north_west() override;
  position south_east() override;
  position south_west() override;
  object_type type() override { return BOX_OBJECT; }
  void print() override;
  int finite_geometry() override;

private:
  double xrad, yrad;
};

class block_object : public rectangle_object {
public:
  block_object(const distance& d, const object_list& ol, place_ptable* t);
  ~block_object() override;
  place* find_label(const char* name) override;
  void move_by(const position& a) override;
  object_type type() override { return BLOCK_OBJECT; }
  void print() override;

private:
  object_list oblist;
  place_ptable* label_table;
};

class text_object : public rectangle_object {
public:
  explicit text_object(const distance& d) : rectangle_object(d) {}
  object_type type() override { return TEXT_OBJECT; }
};

class ellipse_object : public closed_object {
public:
  explicit ellipse_object(const distance& d) : closed_object(d) {}
  double radius() override { return dim.x / 2; }
  position north_east() override;
  position north_west() override;
  position south_east() override;
  position south_west() override;
  object_type type() override { return ELLIPSE_OBJECT; }
  void print() override;
};

class circle_object : public ellipse_object {
public:
  explicit circle_object(double diameter) : ellipse_object(distance(diameter, diameter)) {}
  object_type type() override { return CIRCLE_OBJECT; }
  void print() override;
};

class move_object : public graphic_object {
public:
  move_object(const position& s, const position& e) : strt(s), en(e) {}
  position origin() override { return en; }
  void move_by(const position& a) override;
  void update_bounding_box(bounding_box* bb) override;
  int finite_geometry() override;
  object_type type() override { return MOVE_OBJECT; }

private:
  position strt, en;
};

class command_object : public object {
public:
  command_object(char* str, const char* fn, int ln) : s(str), filename(fn), lineno(ln) {}
  ~command_object() override;
  object_type type() override { return OTHER_OBJECT; }
  void print() override;

private:
  char* s;
  const char* filename;
  int lineno;
};

class mark_object : public object {
public:
  object_type type() override { return MARK_OBJECT; }
};

class linear_object : public graphic_object {
public:
  linear_object(const position& s, const position& e) : strt(s), en(e) {}
  position start() override { return strt; }
  position end() override { return en; }
  void move_by(const position& a) override;
  void update_bounding_box(bounding_box* bb) override = 0;
  object_type type() override = 0;
  void add_arrows(int at_start, int at_end, const arrow_head_type& a);
  int finite_geometry() override;

protected:
  char arrow_at_start = 0;
  char arrow_at_end = 0;
  arrow_head_type aht;
  position strt, en;
};

class line_object : public linear_object {
public:
  line_object(const position& s, const position& e, position* p, int count)
    : linear_object(s, e), v(p), n(count) {}
  ~line_object() override;
  position origin() override { return strt; }
  position center() override { return (strt + en) / 2; }
  position north() override;
  position south() override;
  position east() override;
  position west() override;
  void move_by(const position& a) override;
  void update_bounding_box(bounding_box* bb) override;
  int finite_geometry() override;
  object_type type() override { return LINE_OBJECT; }
  void print() override;

protected:
  position* v;  // the vertices after the start, the last one the end
  int n;
  // Draws the heads and shortens the path for them; 0 when an end has no
  // length and nothing more may be drawn.  `solid_cut' is the share of a
  // solid head by which the path is shortened.
  int draw_heads(position* sp, double solid_cut);
};

class arrow_object : public line_object {
public:
  using line_object::line_object;
  object_type type() override { return ARROW_OBJECT; }
};

class spline_object : public line_object {
public:
  using line_object::line_object;
  void update_bounding_box(bounding_box* bb) override;
  object_type type() override { return SPLINE_OBJECT; }
  void print() override;
};

class arc_object : public linear_object {
public:
  arc_object(int cw, const position& s, const position& e, const position& c);
  position origin() override { return cent; }
  position center() override { return cent; }
  double radius() override { return rad; }
  position north() override;
  position south() override;
  position east() override;
  position west() override;
  position north_east() override;
  position north_west() override;
  position south_east() override;
  position south_west() override;
  void move_by(const position& a) override;
  void update_bounding_box(bounding_box* bb) override;
  int finite_geometry() override;
  object_type type() override { return ARC_OBJECT; }
  void print() override;

private:
  int clockwise;
  position cent;
  double rad;
  // Draws the head at one end and shortens the arc there.
  void draw_head(const position& tip, int at_start, position* sp, position* ep);
};

// Adds a to the position labels (capitalised names without an object).
void adjust_objectless_places(place_ptable* table, const position& a);
void print_object_list(object* first);
// Draws a picture; 0 (with a message, nothing written) when its extent or
// scale is not a finite number.
int print_picture(object* first);

#endif
