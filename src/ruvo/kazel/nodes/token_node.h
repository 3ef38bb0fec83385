// Nodes of the input reader: a token pushed back into the input, and a raw
// character that reappears when written into a macro.
#ifndef KAZEL_TOKEN_NODE_H
#define KAZEL_TOKEN_NODE_H

#include "node.h"
#include "request.h"
#include "token.h"

class token_node : public node {
public:
  token tk;
  explicit token_node(const token &t);
  node *copy() override;
  token_node *get_token_node() override;
  int same(node *) override;
  node_kind kind() override;
};

class non_interpreted_char_node : public node {
  unsigned char c;

public:
  explicit non_interpreted_char_node(unsigned char);
  node *copy() override;
  int interpret(macro *) override;
  int same(node *) override;
  node_kind kind() override;
};

// Text of the non-interpreted escape: read again as input when the line
// holding it goes into a diversion.
class non_interpreted_node : public node {
  macro mac;

public:
  explicit non_interpreted_node(const macro &m) : mac(m) {}
  node *copy() override;
  int interpret(macro *) override;
  int ends_sentence() override;
  int same(node *) override;
  node_kind kind() override;
};

#endif
