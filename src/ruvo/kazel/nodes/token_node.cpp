// Nodes that carry a token pushed back into the input, or a raw character.
#include "token_node.h"

#include <cstring>

#include "macro_input.h"
#include "request.h"

token_node::token_node(const token &t) : tk(t) {}

node *token_node::copy() { return new token_node(tk); }

token_node *token_node::get_token_node() { return this; }

int token_node::same(node *n) { return tk == static_cast<token_node *>(n)->tk; }

node_kind token_node::kind() { return node_kind::token_node; }

non_interpreted_char_node::non_interpreted_char_node(unsigned char ch) : c(ch)
{}

node *non_interpreted_char_node::copy()
{
  return new non_interpreted_char_node(c);
}

int non_interpreted_char_node::interpret(macro *m)
{
  m->append(c);
  return 1;
}

int non_interpreted_char_node::same(node *n)
{
  return c == static_cast<non_interpreted_char_node *>(n)->c;
}

node_kind non_interpreted_char_node::kind()
{
  return node_kind::non_interpreted_char_node;
}

node *non_interpreted_node::copy() { return new non_interpreted_node(mac); }

int non_interpreted_node::interpret(macro *m)
{
  string_iterator si(mac);
  for (int i = 0; i < mac.length(); i++) {
    node *n = nullptr;
    int c = si.get(&n);
    if (c == 0)
      m->append(n);
    else
      m->append(static_cast<unsigned char>(c));
  }
  return 1;
}

int non_interpreted_node::ends_sentence() { return 2; }

int non_interpreted_node::same(node *n)
{
  return mac == static_cast<non_interpreted_node *>(n)->mac;
}

node_kind non_interpreted_node::kind()
{
  return node_kind::non_interpreted_node;
}
