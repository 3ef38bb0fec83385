// The element stack: opens elements in front of text, closes and reopens
// them so that the HTML stays nested, paragraphs and their margins.

#include "error.h"
#include "html_output.h"

namespace {

// Keeps the current HTML elements on a linked stack and delays their start tags until text
// arrives. Methods such as do_bold push an element as pending; do_emittext opens what is pending
// from the bottom up, then writes the text. To close an element, shutdown also closes those above
// it and puts them back as pending, so that the next text reopens them. The flags space_emitted,
// blank_para and start_space carry the spacing between calls and decide whether a line break or
// top margin is due.
const char TOP_MARGIN[] = " style=\"margin-top: 1em\"";

bool is_block(HTML_TAG t)
{
  return t == P_TAG || t == PRE_TAG;
}

const char *simple_tag_name(HTML_TAG t)
{
  switch (t) {
  case I_TAG:
    return "i";
  case B_TAG:
    return "b";
  case SUB_TAG:
    return "sub";
  case SUP_TAG:
    return "sup";
  case TT_TAG:
    return "tt";
  case SMALL_TAG:
    return "small";
  case BIG_TAG:
    return "big";
  default:
    return nullptr;
  }
}

}  // namespace

// Writes the margin as a rounded percentage of the line length: with in 50 and ll 300, (5000 +
// 150) / 300 gives 17.
void html_indent::begin(int space)
{
  // An unset line length (-1 or 0) gives no percentage to divide by.
  if (in == 0 || ll <= 0) {
    if (space)
      out->put_string(TOP_MARGIN);
    return;
  }
  out->put_string(" style=\"margin-left:");
  // A margin is at most the width of the line, either way.
  long long margin = in;
  long long percent = (margin * 100 + ll / 2) / ll - (ll / 2) / ll;
  out->put_number(int(percent > 100 ? 100 : percent < -100 ? -100 : percent));
  out->put_string("%;");
  // The top margin joins the style attribute still open here, since an element may have just one.
  if (space)
    out->put_string(" margin-top: 1em");
  out->put_string("\"");
}

html_text::html_text(simple_output *op, html_dialect d)
  : stackptr(nullptr), lastptr(nullptr), out(op), dialect(d),
    space_emitted(1), blank_para(1), start_space(0)
{
}

html_text::~html_text()
{
  flush_text();
}

int html_text::is_present(HTML_TAG t) const
{
  for (tag_definition *p = stackptr; p != nullptr; p = p->next)
    if (p->type == t)
      return 1;
  return 0;
}

// A block pushed onto a stack in use goes to the bottom, so that inline elements already waiting
// end up nested inside it. Other elements go on top.
void html_text::push_element(tag_definition *p)
{
  if (is_block(p->type) && lastptr != nullptr) {
    p->next = nullptr;
    lastptr->next = p;
    lastptr = p;
  }
  else {
    p->next = stackptr;
    if (stackptr == nullptr)
      lastptr = p;
    stackptr = p;
  }
}

// The element takes over the indent and deletes it when closed, but copies the colour. A second
// PRE is a fatal error, so callers test for one first.
void html_text::push_tag(HTML_TAG t, const char *arg, html_indent *in,
                         const color *c)
{
  if (t == PRE_TAG && is_present(PRE_TAG))
    fatal("cannot have multiple PRE_TAGs");
  tag_definition *p = new tag_definition{t, arg, 0, color(), in, nullptr};
  if (c != nullptr)
    p->col = *c;
  push_element(p);
}

// The stack must not be empty. Clearing lastptr with the last element matters because push_element
// uses it to find the bottom.
tag_definition *html_text::pop_top()
{
  tag_definition *p = stackptr;
  stackptr = p->next;
  if (stackptr == nullptr)
    lastptr = nullptr;
  p->next = nullptr;
  return p;
}

// Opens the elements from t down that are not open yet, lowest first.
void html_text::open_pending(tag_definition *t)
{
  // Stopping at the first opened element relies on everything below it being open too.
  if (t == nullptr || t->text_emitted)
    return;
  open_pending(t->next);
  t->text_emitted = 1;
  start_tag(t);
}

void html_text::start_tag(tag_definition *t)
{
  switch (t->type) {
  case P_TAG:
    out->nl();
    out->put_string("\n<p");
    if (t->indent != nullptr)
      t->indent->begin(start_space);
    if (t->arg1 != nullptr && *t->arg1) {
      out->put_string(" ");
      out->put_string(t->arg1);
    }
    if (t->indent == nullptr && start_space == 1)
      out->put_string(TOP_MARGIN);
    out->put_string(">");
    out->enable_newlines(1);
    return;
  case PRE_TAG:
    out->enable_newlines(1);
    out->nl();
    out->put_string("<pre");
    if (t->indent == nullptr) {
      if (start_space == 1)
        out->put_string(TOP_MARGIN);
    }
    else
      t->indent->begin(start_space);
    out->put_string(">");
    out->enable_newlines(0);
    return;
  case SMALL_TAG:
  case BIG_TAG:
    // end_tag makes the same test, so the start and end tags are left out together.
    if (is_in_pre())
      return;
    break;
  case COLOR_TAG:
    if (!is_in_pre()) {
      // A default colour is written as black. Dividing by 0x101 brings 16-bit components down to 8
      // bits: 65535 / 257 is 255, written FF.
      unsigned r = 0, g = 0, b = 0;
      if (!t->col.is_default())
        t->col.get_rgb(&r, &g, &b);
      // XHTML 1.1 has no font element: a span with the colour as its style.
      char buf[64];
      snprintf(buf, sizeof buf,
               dialect == xhtml ? "<span style=\"color:#%.2X%.2X%.2X\">"
                                : "<font color=\"#%.2X%.2X%.2X\">",
               r / 0x101, g / 0x101, b / 0x101);
      out->put_string(buf);
    }
    return;
  // A break has no tags of its own; do_emittext writes the br element.
  case BREAK_TAG:
    return;
  default:
    break;
  }
  const char *name = simple_tag_name(t->type);
  if (name == nullptr) {
    error("unrecognised tag");
    return;
  }
  out->put_string("<").put_string(name);
  if (t->arg1 != nullptr && *t->arg1)
    out->put_string(" ").put_string(t->arg1);
  out->put_string(">");
}

void html_text::end_tag(tag_definition *t)
{
  switch (t->type) {
  case P_TAG:
    delete t->indent;
    // shutdown and flush_text delete the indent again after this call, so the pointer must be null
    // by then.
    t->indent = nullptr;
    out->put_string("</p>");
    out->enable_newlines(0);
    blank_para = 1;
    return;
  case PRE_TAG:
    // Newlines still queued at the end of the block are dropped; otherwise the next text would
    // write them outside it.
    pending_newlines = 0;
    out->put_string("</pre>");
    out->enable_newlines(1);
    blank_para = 1;
    delete t->indent;
    t->indent = nullptr;
    return;
  case SMALL_TAG:
  case BIG_TAG:
    if (is_in_pre())
      return;
    break;
  case COLOR_TAG:
    if (!is_in_pre())
      out->put_string(dialect == xhtml ? "</span>" : "</font>");
    return;
  case BREAK_TAG:
    return;
  default:
    break;
  }
  const char *name = simple_tag_name(t->type);
  if (name == nullptr) {
    error("unrecognised tag");
    return;
  }
  out->put_string("</").put_string(name).put_string(">");
}

const char *html_text::shutdown(HTML_TAG t)
{
  if (!is_present(t))
    return nullptr;
  tag_definition *popped = nullptr;  // deepest first
  bool written = false;
  while (stackptr->type != t) {
    tag_definition *p = pop_top();
    // Elements above the topmost opened one have no start tag in the output, so they get no end
    // tag.
    if (p->text_emitted)
      written = true;
    if (written)
      end_tag(p);
    p->next = popped;
    popped = p;
  }
  tag_definition *p = pop_top();
  if (p->text_emitted)
    end_tag(p);
  const char *result = t == P_TAG ? p->arg1 : nullptr;
  delete p->indent;
  delete p;
  while (popped != nullptr) {
    // The list starts with the deepest element, so pushing from its head restores the old order.
    tag_definition *q = popped;
    popped = q->next;
    q->text_emitted = 0;
    push_element(q);
  }
  return result;
}

void html_text::flush_text()
{
  bool written = false;
  while (stackptr != nullptr) {
    tag_definition *p = pop_top();
    if (p->text_emitted)
      written = true;
    if (written)
      end_tag(p);
    delete p->indent;
    delete p;
  }
}

void html_text::do_italic()
{
  if (!is_present(I_TAG))
    push_tag(I_TAG);
}

void html_text::do_bold()
{
  if (!is_present(B_TAG))
    push_tag(B_TAG);
}

void html_text::do_tt()
{
  // Text in a PRE is already monospaced.
  if (!is_present(TT_TAG) && !is_present(PRE_TAG))
    push_tag(TT_TAG);
}

void html_text::do_pre()
{
  done_tt();
  if (is_present(P_TAG)) {
    // The indent and the space must be fetched before done_para, which deletes the one and clears
    // the other.
    html_indent *i = remove_indent(P_TAG);
    int space = retrieve_para_space();
    done_para();
    if (!is_present(PRE_TAG))
      push_tag(PRE_TAG, nullptr, i);
    else
      delete i;
    start_space = space;
  }
  else if (!is_present(PRE_TAG))
    push_tag(PRE_TAG, nullptr);
}

// Sizes are relative steps: after one do_big, do_small removes the BIG instead of nesting a SMALL
// in it.
void html_text::do_small()
{
  if (is_present(BIG_TAG))
    done_big();
  else
    push_tag(SMALL_TAG);
}

void html_text::do_big()
{
  if (is_present(SMALL_TAG))
    done_small();
  else
    push_tag(BIG_TAG);
}

void html_text::do_sup()
{
  push_tag(SUP_TAG);
}

void html_text::do_sub()
{
  push_tag(SUB_TAG);
}

void html_text::do_color(const color *c)
{
  shutdown(COLOR_TAG);
  push_tag(COLOR_TAG, "", nullptr, c);
}

// Unlinks the topmost element of kind t from the stack, or gives null.
tag_definition *html_text::unlink_topmost(HTML_TAG t)
{
  tag_definition *above = nullptr;
  for (tag_definition *p = stackptr; p != nullptr; above = p, p = p->next)
    if (p->type == t) {
      (above != nullptr ? above->next : stackptr) = p->next;
      // Removing the bottom element makes the one above it the bottom, or null if the stack is now
      // empty.
      if (lastptr == p)
        lastptr = above;
      return p;
    }
  return nullptr;
}

// Takes the topmost element of kind t off the stack without an end tag.
void html_text::remove_topmost(HTML_TAG t)
{
  if (tag_definition *p = unlink_topmost(t)) {
    delete p->indent;
    delete p;
  }
}

// Takes ownership of the indent. If a paragraph is already present, it stays as it is and the
// arguments have no effect.
void html_text::do_para(const char *arg, html_indent *in, int space)
{
  if (is_present(P_TAG)) {
    delete in;
    return;
  }
  if (is_present(PRE_TAG)) {
    // Detached before done_pre can delete it; a paragraph with neither argument nor indent of its
    // own inherits it.
    html_indent *i = remove_indent(PRE_TAG);
    done_pre();
    if ((arg == nullptr || *arg == '\0') && (in == nullptr || in == i))
      in = i;
    else
      delete i;
  }
  // A subscript or superscript does not carry over into a new paragraph.
  remove_topmost(SUB_TAG);
  remove_topmost(SUP_TAG);
  push_tag(P_TAG, arg, in);
  start_space = space;
}

void html_text::do_para(const char *arg, int space)
{
  do_para(arg, nullptr, space);
}

void html_text::do_para(simple_output *op, const char *arg, int indentation,
                        int line_length, int space)
{
  html_indent *in = nullptr;
  if (indentation != 0)
    in = new html_indent(op, indentation, line_length);
  else
    delete remove_indent(PRE_TAG);  // no indent: not the block's either
  do_para(arg, in, space);
}

const char *html_text::done_para()
{
  space_emitted = 1;
  const char *r = shutdown(P_TAG);
  start_space = 0;
  return r;
}

// Gives 1 if a top margin was requested and no text has been written since the last block ended.
// The request is used up by this.
int html_text::retrieve_para_space()
{
  if (start_space != 0 && blank_para) {
    start_space = 0;
    return 1;
  }
  return 0;
}

const char *html_text::get_alignment()
{
  for (tag_definition *p = stackptr; p != nullptr; p = p->next)
    if (p->type == P_TAG && p->arg1 != nullptr)
      return p->arg1;
  return "";
}

// The caller becomes the owner of the indent returned, which may be null.
html_indent *html_text::remove_indent(HTML_TAG t)
{
  for (tag_definition *p = stackptr; p != nullptr; p = p->next)
    if (p->type == t) {
      html_indent *i = p->indent;
      p->indent = nullptr;
      return i;
    }
  return nullptr;
}

// Removes the topmost pending line break; whether an element below it has
// been opened.
int html_text::remove_break()
{
  tag_definition *p = unlink_topmost(BREAK_TAG);
  if (p == nullptr)
    return 0;
  int written = 0;
  for (tag_definition *q = p->next; q != nullptr; q = q->next)
    if (q->text_emitted)
      written = 1;
  delete p;
  return written;
}

// An empty text still opens the pending elements, which do_space relies on inside a PRE.
void html_text::do_emittext(const char *s, int length)
{
  if (!is_present(P_TAG) && !is_present(PRE_TAG))
    do_para("", 0);
  for (; pending_newlines > 0; pending_newlines--)
    out->put_string("\n", 1);
  if (is_present(BREAK_TAG)) {
    // Must come before open_pending, which marks every element as opened. A break with nothing
    // opened below it would start the block with an empty line, so it is dropped.
    int written = remove_break();
    open_pending(stackptr);
    if (written) {
      if (is_in_pre())
        out->nl();
      else {
        out->put_string(dialect == xhtml ? "<br/>" : "<br>");
        out->nl();
      }
    }
  }
  else
    open_pending(stackptr);
  out->put_string(s, length);
  space_emitted = 0;
  blank_para = 0;
}

void html_text::emit_space()
{
  if (is_in_pre())
    do_emittext(" ", 1);
  else
    out->space_or_newline();
  space_emitted = 1;
}

// Outside a PRE, vertical space is made by ending the paragraph and starting another with the same
// argument and indent and a top margin.
void html_text::do_space()
{
  if (is_in_pre()) {
    do_emittext("", 0);
    out->force_nl();
  }
  else {
    html_indent *i = remove_indent(P_TAG);
    const char *a = done_para();
    do_para(a, i, 1);
  }
  space_emitted = 1;
}

// The break stays pending until more text comes. None is added in a PRE, after a space or when one
// is already waiting.
void html_text::do_break()
{
  if (!is_present(PRE_TAG) && !space_emitted && !is_present(BREAK_TAG))
    push_tag(BREAK_TAG);
  space_emitted = 1;
}

void html_text::do_newline()
{
  // Newlines count once the PRE start tag is written; a PRE that is merely pending ignores them.
  if (pre_is_open()) {
    pending_newlines++;
    space_emitted = 1;
  }
}

bool html_text::pre_is_open() const
{
  for (tag_definition *p = stackptr; p != nullptr; p = p->next)
    if (p->type == PRE_TAG)
      return p->text_emitted != 0;
  return false;
}
