// Nodes that carry information to the output device and the HTML tool
// chain: device controls, output suppression and image regions, tags.
#ifndef KAZEL_SPECIAL_H
#define KAZEL_SPECIAL_H

#include "node.h"
#include "stringclass.h"
#include "symbol.h"

// A device control, written in the font and colours current where it was
// made.
class special_node : public node {
public:
  macro *mac;  // the control text; owned
  tfont *tf;
  color *gcol;
  color *fcol;
  int no_init_string;  // written raw, without the device-control prefix

  explicit special_node(const macro &m, int n = 0);
  special_node(const macro &m, tfont *t, color *gc, color *fc,
               statem *s = nullptr, int divlevel = 0, int n = 0);
  ~special_node() override;

  node *copy() override;
  int ends_sentence() override;
  tfont *get_tfont() override;
  void tprint_start(kazel_output_file *out);
  void tprint_char(kazel_output_file *out, unsigned char c);
  void tprint_end(kazel_output_file *out);
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// Output switched off or on, the end of an image region, or an image's
// position and file name.
class suppress_node : public node {
public:
  int is_on;        // 0 off, 1 on, 2 image position and name
  int emit_limits;  // the end of an image region
  symbol filename;  // file name template ("%d" stands for the number)
  char position;    // 'l', 'r', 'c' or 'i'
  int image_id;

  suppress_node(int on_or_off, int issue_limits);
  suppress_node(symbol f, char p, int id);
  suppress_node(int issue_limits, int on_or_off, symbol f, char p, int id,
                statem *s, int divlevel);

  node *copy() override;
  void put(kazel_output_file *out, const char *s);
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
  int force_tprint() override;
  int is_tag() override;
};

// A complete line of intermediate output for the HTML device.
class tag_node : public node {
public:
  string tag_string;  // ends in a newline
  int delayed;        // queued for the state tracker

  tag_node();
  tag_node(string s, int delay);
  tag_node(string s, statem *st, int divlevel, int delay);

  node *copy() override;
  int ends_sentence() override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
  int force_tprint() override;
  int is_tag() override;
};

// The image file name for image number `id': the template with its first
// "%d" replaced by the number, every other byte copied, at most size - 1
// bytes and NUL-terminated.
void format_image_name(char *buf, int size, const char *tmpl, int id);

#endif
