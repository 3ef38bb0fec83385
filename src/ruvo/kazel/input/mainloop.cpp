// The interpreter loop: what each token means at its place in the input
// line, trap springing, pushed-back input and the end of the run.
#include "mainloop.h"

#include <cstdio>

#include "charinfo.h"
#include "charlookup.h"
#include "div.h"
#include "env.h"
#include "env_requests.h"
#include "file_requests.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "motion.h"
#include "node.h"
#include "request.h"
#include "startup.h"
#include "token.h"
#include "token_node.h"
#include "word_space.h"

main_loop_state loop;

// The `cf' and `trf' handlers, called again after the first page began.
void copy_file();
void transparent_file();

symbol end_macro_name;
symbol blank_line_macro_name;

static int postpone_traps_flag = 0;
static symbol postponed_trap;

int_stack::~int_stack()
{
  while (top != nullptr) {
    int_stack_element *p = top->next;
    delete top;
    top = p;
  }
}

void int_stack::push(int n) { top = new int_stack_element{n, top}; }

int int_stack::pop()
{
  int_stack_element *p = top;
  int n = p->n;
  top = p->next;
  delete p;
  return n;
}

namespace {

// possibly_handle_first_page_transition with its first test inline: at
// nearly every token a page has begun.
inline int first_page_transition()
{
  return topdiv->before_first_page && possibly_handle_first_page_transition();
}

void push_code(unsigned char code)
{
  char buf[2] = {static_cast<char>(code), '\0'};
  input_stack::push(make_temp_iterator(buf));
}

// Per run of the loop: the beginning-of-line state and its saved copies
// at trap macros.
struct loop_state {
  int bol = 1;
  int_stack trap_bol_stack;
  int suppress_next = 0;
};

void debug_request(symbol nm)
{
  fprintf(stderr, "interpreting [%s]", nm.contents());
  if (nm == symbol("di") && curdiv != topdiv)
    fprintf(stderr, " currently in diversion: %s",
            curdiv->get_diversion_name());
  fputc('\n', stderr);
  fflush(stderr);
}

void control_line(loop_state &st)
{
  loop.break_flag = tok.ch() == curenv->get_control_char();
  do
    tok.next();
  while (tok.white_space());
  symbol nm = get_name();
  if (nm.is_null())
    skip_line();
  else {
    if (debug_state)
      debug_request(nm);
    interpolate_macro(nm);
    if (debug_state) {
      fprintf(stderr, "finished interpreting [%s] and environment state is\n",
              nm.contents());
      dump_kazel_state();
      fflush(stderr);
    }
  }
  st.suppress_next = 1;
}

// Adds the character of the byte `first' and, by the short way, the plain
// characters that follow it in the input's window, up to the first one
// that needs the general way.  Returns whether `first' went the short way.
bool add_text_run(glyph_run &run, unsigned char first)
{
  const unsigned char *begin, *end;
  input_stack::window(&begin, &end);
  const unsigned char *stop = run.add_word(first, begin, end);
  if (stop == nullptr) {
    curenv->add_char(charset_table[first]);
    return false;
  }
  int n = int(stop - begin);
#ifdef VEMTA_FUZZ
  for (int i = 0; i < n; i++)
    token::count_for_fuzzing();
#endif
  input_stack::window_skip(n);
  return true;
}

// Whether the input's window begins with a space between two words: a
// space with a plain character after it.
bool space_between_words(const unsigned char *begin, const unsigned char *end)
{
  return end - begin >= 2 && begin[0] == ' ' && escape_char != ' '
         && token::is_plain_code(begin[1]) && tok.nd == nullptr;
}

// Adds the text of the current token, a character, and what follows it in
// the input's window: words, and the single spaces between them as the
// loop's rounds for their tokens would add them, up to what needs the
// general way, which is read as the next token.  When the line that a
// space broke sprang a trap or pushed input, that input is read next.
// Between two spaces after words of the short way nothing changes what
// the widths of a space depend on (no request or escape is read, a trap
// ends the loop), so their widths are asked once.
void add_text(unsigned char first)
{
  glyph_run run(curenv);
  hunits sw, ssw;
  bool widths_known = false;
  for (;;) {
    bool short_way = add_text_run(run, first);
    const unsigned char *begin, *end;
    input_stack::window(&begin, &end);
    if (!space_between_words(begin, end))
      break;
#ifdef VEMTA_FUZZ
    token::count_for_fuzzing();
    token::count_for_fuzzing();
#endif
    input_stack::window_skip();
    // The run goes the short way only in an environment that lets a
    // space after its word go the short way too.  On the HTML device the
    // word took the line's pending events with its state, so that none
    // waits for the space's node (unless states are off: then it takes
    // the general way, whose add_node hands them on).
    if (short_way && !(settings.is_html && loop.suppress_push)) {
      if (!widths_known)
        widths_known = curenv->after_word_space_widths(&sw, &ssw);
      curenv->space_after_word(sw, ssw);
    }
    else {
      curenv->space();
      widths_known = false;
    }
    const unsigned char *now, *now_end;
    input_stack::window(&now, &now_end);
    if (now != begin + 1)
      break;
    first = begin[1];
    input_stack::window_skip();
  }
  tok.next();
}

void text_characters(loop_state &st)
{
  if (first_page_transition())
    return;
  do {
    if (debug_state) {
      fprintf(stderr, "found [%c]\n", tok.ch());
      fflush(stderr);
      curenv->add_char(charset_table[tok.ch()]);
      tok.next();
    }
    else
      add_text(tok.ch());
  } while (tok.type == TOKEN_CHAR);
  st.suppress_next = 1;
  st.bol = 0;
}

void transparent_line(loop_state &st)
{
  if (!st.bol)
    return;
  if (first_page_transition())
    return;
  for (;;) {
    node *n = nullptr;
    int c = get_copy(&n);
    if (c == EOF) {
      curdiv->transparent_output('\n');
      break;
    }
    if (c == 0)
      curdiv->transparent_output(n);
    else
      curdiv->transparent_output(
        static_cast<unsigned char>(transparent_translate(c)));
    if (c == '\n')
      break;
  }
}

void leading_spaces(loop_state &st)
{
  hunits space_width = curenv->get_space_width();
  int nspaces = 0;
  do {
    nspaces += tok.nspaces();
    tok.next();
  } while (tok.space());
  if (tok.newline())
    trapping_blank_line();
  else {
    push_token(tok);
    curenv->do_break(0);
    curenv->add_node(
      new hmotion_node(space_width * nspaces, curenv->get_fill_color()));
    st.bol = 0;
  }
}

void space_token(loop_state &st)
{
  if (first_page_transition())
    return;
  if (st.bol && !curenv->get_prev_line_interrupted())
    leading_spaces(st);
  else {
    curenv->space();
    st.bol = 0;
  }
}

void node_token(loop_state &st)
{
  if (first_page_transition())
    return;
  node *n = tok.nd;
  tok.nd = nullptr;
  if (n->reread(&st.bol))
    delete n;
  else {
    curenv->add_node(n);
    st.bol = 0;
    curenv->possibly_break_line(1, 0);
  }
}

void request_token(loop_state &st)
{
  unsigned char code = tok.c;
  tok.next();
  switch (code) {
  case TITLE_REQUEST:
    env_requests::title();
    break;
  case COPY_FILE_REQUEST:
    copy_file();
    break;
  case TRANSPARENT_FILE_REQUEST:
    transparent_file();
    break;
  }
  st.suppress_next = 1;
}

void end_trap_token(loop_state &st)
{
  if (st.trap_bol_stack.is_empty())
    error("spurious end trap token detected!");
  else
    st.bol = st.trap_bol_stack.pop();
  loop.have_input = 0;
  if (st.trap_bol_stack.is_empty())
    curenv->output_pending_lines();
}

}  // namespace

void process_input_stack()
{
  reader_nesting guard;
  loop_state st;
  for (;;) {
    st.suppress_next = 0;
    switch (tok.type) {
    case TOKEN_CHAR:
      if (st.bol && !loop.have_input
          && (tok.c == curenv->get_control_char()
              || tok.c == curenv->get_no_break_control_char()))
        control_line(st);
      else
        text_characters(st);
      break;
    case TOKEN_TRANSPARENT:
      transparent_line(st);
      break;
    case TOKEN_NEWLINE:
      if (st.bol && !loop.old_have_input
          && !curenv->get_prev_line_interrupted())
        trapping_blank_line();
      else {
        curenv->newline();
        st.bol = 1;
      }
      break;
    case TOKEN_REQUEST:
      request_token(st);
      break;
    case TOKEN_SPACE:
      space_token(st);
      break;
    case TOKEN_NODE:
      node_token(st);
      break;
    case TOKEN_PAGE_EJECTOR:
      continue_page_eject();
      break;
    case TOKEN_BEGIN_TRAP:
      st.trap_bol_stack.push(st.bol);
      st.bol = 1;
      loop.have_input = 0;
      break;
    case TOKEN_END_TRAP:
      end_trap_token(st);
      break;
    case TOKEN_EOF:
      return;
    default:
      st.bol = 0;
      tok.process();
      break;
    }
    if (!st.suppress_next)
      tok.next();
    loop.trap_sprung_flag = 0;
  }
}

int transparent_translate(int cc)
{
  if (invalid_input_char(cc))
    return cc;
  charinfo *ci = charset_table[cc];
  switch (ci->get_special_translation(1)) {
  case charinfo::TRANSLATE_SPACE:
    return ' ';
  case charinfo::TRANSLATE_STRETCHABLE_SPACE:
    return ESCAPE_TILDE;
  case charinfo::TRANSLATE_DUMMY:
    return ESCAPE_AMPERSAND;
  case charinfo::TRANSLATE_HYPHEN_INDICATOR:
    return ESCAPE_PERCENT;
  default:
    break;
  }
  charinfo *tr = ci->get_translation(1);
  if (tr == nullptr)
    return cc;
  int c = tr->get_ascii_code();
  if (c != 0)
    return c;
  error(
    "can't translate %1 to special character `%2' in transparent throughput",
    input_char_description(cc), tr->get_symbol().contents());
  return cc;
}

void spring_trap(symbol nm)
{
  vemta_assert(!nm.is_null());
  loop.trap_sprung_flag = 1;
  if (postpone_traps_flag) {
    postponed_trap = nm;
    return;
  }
  push_code(END_TRAP);
  macro *m = lookup_request(nm)->to_macro();
  if (m != nullptr)
    input_stack::push(new macro_iterator(nm, *m, "trap-invoked macro"));
  else
    error("you can't invoke a request with a trap");
  push_code(BEGIN_TRAP);
}

void postpone_traps() { postpone_traps_flag = 1; }

int unpostpone_traps()
{
  postpone_traps_flag = 0;
  if (postponed_trap.is_null())
    return 0;
  symbol nm = postponed_trap;
  postponed_trap = NULL_SYMBOL;
  spring_trap(nm);
  return 1;
}

void push_token(const token &t)
{
  macro m;
  m.append(new token_node(t));
  input_stack::push(new string_iterator(m));
}

void push_page_ejector() { push_code(PAGE_EJECTOR); }

int possibly_handle_first_page_transition()
{
  if (topdiv->before_first_page && curdiv == topdiv && !curenv->is_dummy()) {
    handle_first_page_transition();
    return 1;
  }
  return 0;
}

void handle_first_page_transition()
{
  push_token(tok);
  topdiv->begin_page(V0);
}

void handle_initial_request(unsigned char code)
{
  push_token(tok);
  push_code(code);
  topdiv->begin_page(V0);
  tok.next();
}

void handle_initial_title() { handle_initial_request(TITLE_REQUEST); }

void trapping_blank_line()
{
  if (!blank_line_macro_name.is_null())
    spring_trap(blank_line_macro_name);
  else
    blank_line();
}

int get_file_line(const char **filename, int *lineno)
{
  return input_stack::get_location(0, filename, lineno);
}

static void run_to_end()
{
  tok.next();
  process_input_stack();
}

void exit_kazel()
{
  loop.exit_started = 1;
  topdiv->set_last_page();
  if (!end_macro_name.is_null()) {
    spring_trap(end_macro_name);
    run_to_end();
  }
  curenv->final_break();
  run_to_end();
  end_diversions();
  if (topdiv->get_page_length() > V0) {
    loop.done_end_macro = 1;
    topdiv->set_ejecting();
    push_code(LAST_PAGE_EJECTOR);
    topdiv->space(topdiv->get_page_length(), 1);
    run_to_end();
    loop.seen_last_page_ejector = 1;
    topdiv->set_ejecting();
    push_page_ejector();
    topdiv->space(topdiv->get_page_length(), 1);
    run_to_end();
  }
  cleanup_and_exit(0);
}
