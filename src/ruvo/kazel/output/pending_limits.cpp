// The pending box of the output limits: points at -1, which go to the
// registers in their turn.
#include "pending_limits.h"

void pending_limits::add_in_order(int x, int y)
{
  apply();
  check_output_limits(x, y);
}

void pending_limits::add_column_outside(int x, int y, int top)
{
  add(x, y);
  add(x, top);
}
