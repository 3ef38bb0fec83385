// The formatter's output: the stream, page selection, and the plain-text
// and suppressed forms of output.
#ifndef KAZEL_OUTPUT_H
#define KAZEL_OUTPUT_H

#include <cstdio>

#include "mtsm.h"
#include "units.h"

class node;

class output_file {
public:
  output_file() = default;
  virtual ~output_file();
  output_file(const output_file &) = delete;
  output_file &operator=(const output_file &) = delete;

  virtual void trailer(vunits page_length);
  virtual void flush() = 0;
  virtual void transparent_char(unsigned char c) = 0;
  virtual void print_line(hunits x, vunits y, node *n, vunits before,
                          vunits after, hunits width) = 0;
  virtual void begin_page(int pageno, vunits page_length) = 0;
  virtual void copy_file(hunits x, vunits y, const char *filename) = 0;
  virtual int is_printing() = 0;
  virtual void put_filename(const char *filename, int po);
  virtual void on();
  virtual void off();

  mtsm state;  // the HTML formatting-state tracker
};

// Owns the output stream and selects the pages to print.
class real_output_file : public output_file {
public:
  real_output_file();
  ~real_output_file() override;

  void flush() override;
  void transparent_char(unsigned char c) override;
  void print_line(hunits x, vunits y, node *n, vunits before, vunits after,
                  hunits width) override;
  void begin_page(int pageno, vunits page_length) override;
  void copy_file(hunits x, vunits y, const char *filename) override;
  int is_printing() override;
  void put_filename(const char *filename, int po) override;
  void on() override;
  void off() override;

  virtual void really_transparent_char(unsigned char c) = 0;
  virtual void really_print_line(hunits x, vunits y, node *n, vunits before,
                                 vunits after, hunits width) = 0;
  virtual void really_begin_page(int pageno, vunits page_length) = 0;
  virtual void really_copy_file(hunits x, vunits y, const char *filename);
  virtual void really_put_filename(const char *filename, int po);
  virtual void really_on();
  virtual void really_off();

  int is_on() const { return output_on; }

protected:
  int piped = 0;
  int printing = 0;
  int output_on = 1;
  FILE *fp = nullptr;

private:
  void close_pipe();
};

// The -a output: a plain-text rendering of the pages.
class ascii_output_file : public real_output_file {
public:
  void really_transparent_char(unsigned char c) override;
  void really_print_line(hunits x, vunits y, node *n, vunits before,
                         vunits after, hunits width) override;
  void really_begin_page(int pageno, vunits page_length) override;
  void outc(unsigned char c);
  void outs(const char *s);
};

// The -z output: nothing at all.
class suppress_output_file : public real_output_file {
public:
  void really_transparent_char(unsigned char c) override;
  void really_print_line(hunits x, vunits y, node *n, vunits before,
                         vunits after, hunits width) override;
  void really_begin_page(int pageno, vunits page_length) override;
};

extern output_file *the_output;  // where pages go (defined in output.cpp)

// Creates the_output: -z, -a or the intermediate output writer.
void init_output();

#endif
