// Diversions: where finished lines go.  The page places them, springs its
// traps and begins pages; a named diversion stores them in a macro.
#ifndef KAZEL_DIV_H
#define KAZEL_DIV_H

#include "env.h"
#include "symbol.h"
#include "units.h"

class node;
class macro;
class state_set;

// The vertical measures of one output line.
class vertical_size {
public:
  vunits pre_extra;
  vunits post_extra;
  vunits pre;
  vunits post;
  vertical_size(vunits vs, vunits post_vs) : pre(vs), post(post_vs) {}
};

class diversion {
public:
  diversion *prev = nullptr;
  // The environment's partial line, parked while a box is open.
  environment::partial_line saved_partial_line = {};
  // The environment's line-state flags, parked while this one is open.
  environment::line_state saved_line_state = {};
  state_set *modified_tag;
  vunits marked_place;
  int no_space_mode = 0;

  explicit diversion(symbol s = NULL_SYMBOL);
  virtual ~diversion();
  diversion(const diversion &) = delete;
  diversion &operator=(const diversion &) = delete;

  virtual void output(node *nd, int retain_size, vunits vs, vunits post_vs,
                      hunits width) = 0;
  virtual void transparent_output(unsigned char c) = 0;
  virtual void transparent_output(node *n) = 0;
  virtual void space(vunits n, int forced = 0) = 0;
  virtual vunits distance_to_next_trap() = 0;
  virtual void set_diversion_trap(symbol name, vunits pos) = 0;
  virtual void clear_diversion_trap() = 0;
  virtual void copy_file(const char *filename) = 0;
  virtual int is_diversion() = 0;

  void need(vunits n);
  vunits get_vertical_position() const { return vertical_position; }
  vunits get_high_water_mark() const { return high_water_mark; }
  const char *get_diversion_name() const { return nm.contents(); }

protected:
  symbol nm;
  vunits vertical_position;
  vunits high_water_mark;
};

class macro_diversion : public diversion {
public:
  macro_diversion(symbol name, int append);
  ~macro_diversion() override;
  void output(node *nd, int retain_size, vunits vs, vunits post_vs,
              hunits width) override;
  void transparent_output(unsigned char c) override;
  void transparent_output(node *n) override;
  void space(vunits n, int forced = 0) override;
  vunits distance_to_next_trap() override;
  void set_diversion_trap(symbol name, vunits pos) override;
  void clear_diversion_trap() override;
  void copy_file(const char *filename) override;
  int is_diversion() override { return 1; }

private:
  macro *mac;
  hunits max_width;
  symbol diversion_trap;
  vunits diversion_trap_pos;
  int trap_reached(vunits n) const;
};

// One page trap; a null name marks a free entry.
struct trap {
  trap *next;
  vunits position;
  symbol nm;
  trap(symbol s, vunits n, trap *p) : next(p), position(n), nm(s) {}
};

class top_level_diversion : public diversion {
public:
  // 1 while no page has begun; 2 to begin the page again without a new
  // output page.
  int before_first_page = 1;

  top_level_diversion();
  void output(node *nd, int retain_size, vunits vs, vunits post_vs,
              hunits width) override;
  void transparent_output(unsigned char c) override;
  void transparent_output(node *n) override;
  void space(vunits n, int forced = 0) override;
  vunits distance_to_next_trap() override;
  void set_diversion_trap(symbol name, vunits pos) override;
  void clear_diversion_trap() override;
  void copy_file(const char *filename) override;
  int is_diversion() override { return 0; }

  int begin_page(vunits n = V0);
  void set_next_page_number(int n);
  int get_next_page_number() const;
  void set_page_number(int n) { page_number = n; }
  int get_page_number() const { return page_number; }
  void set_page_length(vunits n) { page_length = n; }
  vunits get_page_length() const { return page_length; }
  hunits get_page_offset() const { return page_offset; }
  void set_page_offset(hunits n);
  void set_ejecting() { ejecting_page = 1; }
  int get_ejecting() const { return ejecting_page; }
  void set_last_page() { last_page_count = page_count; }

  trap *find_next_trap(vunits *next_trap_pos);
  void add_trap(symbol nam, vunits pos);
  void remove_trap(symbol nam);
  void remove_trap_at(vunits pos);
  void change_trap(symbol nam, vunits pos);
  void print_traps();

  hunits get_prev_page_offset() const { return prev_page_offset; }

private:
  int page_number = 0;
  int page_count = 0;
  int last_page_count = -1;
  vunits page_length;
  hunits prev_page_offset;
  hunits page_offset;
  trap *page_trap_list = nullptr;
  int have_next_page_number = 0;
  int next_page_number = 0;
  int ejecting_page = 0;

  void begin_first_page_for_output();
};

// The diversion that receives output lines now, and the page (div.cpp).
extern diversion *curdiv;
extern top_level_diversion *topdiv;

extern vunits truncated_space;            // register ".trunc"
extern vunits needed_space;               // register ".ne"
extern int last_post_line_extra_space;    // register ".a"
extern int vertical_position_traps_flag;  // register ".vpt"
extern int nl_reg_contents;               // register "nl"
extern int dl_reg_contents;               // register "dl"
extern int dn_reg_contents;               // register "dn"
extern int began_page_in_end_macro;  // a page began in the end macro (page.cpp)

// Registers box, boxa, da, di and dt.
void init_diversion_requests();
void continue_page_eject();
void end_diversions();
[[noreturn]] void cleanup_and_exit(int exit_code);
void blank_line();
// Registers the page, spacing and diversion requests and their registers.
void init_div_requests();

#endif
