// The request handlers that work on the current environment's fields.
#ifndef KAZEL_ENV_REQUESTS_H
#define KAZEL_ENV_REQUESTS_H

class env_requests {
public:
  // Switching, copying, fonts, sizes and colours.
  static void environment_switch();
  static void environment_copy();
  static void font_change();
  static void family_change();
  static void point_size();
  static void override_sizes();
  static void space_size();
  // Filling, centring, lengths, spacing and indents.
  static void fill();
  static void no_fill();
  static void center();
  static void right_justify();
  static void line_length();
  static void title_length();
  static void vertical_spacing();
  static void post_vertical_spacing();
  static void line_spacing();
  static void indent();
  static void temporary_indent();
  // Underlining, control characters, margin character, line numbers.
  static void underline();
  static void continuous_underline();
  static void control_char();
  static void no_break_control_char();
  static void margin_character();
  static void number_lines();
  static void no_number();
  // Hyphenation settings, tab and leader characters.
  static void no_hyphenate();
  static void hyphenate_request();
  static void hyphen_char();
  static void hyphen_line_max_request();
  static void tab_character();
  static void leader_character();
  // Breaking, adjusting, titles and input traps.
  static void break_request();
  static void break_spread_request();
  static void adjust();
  static void no_adjust();
  static void hyphenation_space_request();
  static void hyphenation_margin_request();
  static void title();
  static void input_trap();
  static void input_trap_continued();
  // The environment dump.
  static void print_env();

private:
  static void do_underline(int continuous);
  static void do_break_request(int spread);
  static void do_input_trap(int continued);
  static void center_or_right_justify(int center);
  static int read_count_or_one();
};

#endif
