// Case folding of keys for the searcher, built once before main runs.

#include "cset.h"
#include "search_items.h"

// Builds two tables that must agree: fold_map takes letters and digits to lower case and other
// bytes to 0, and fold_inverse lists, up to a 0, the bytes that fold to a given one. For 'a' it
// holds 'a', 'A', 0.
unsigned char fold_map[256];
unsigned char fold_inverse[256][3];

void fold_init()
{
  for (int i = 0; i < 256; i++) {
    fold_map[i] = csalnum(static_cast<unsigned char>(i))
                      ? static_cast<unsigned char>(cmlower(i))
                      : 0;
    fold_inverse[i][0] = fold_inverse[i][1] = fold_inverse[i][2] = 0;
    if (cslower(static_cast<unsigned char>(i))) {
      fold_inverse[i][0] = static_cast<unsigned char>(i);
      fold_inverse[i][1] = static_cast<unsigned char>(cmupper(i));
    } else if (csdigit(static_cast<unsigned char>(i)))
      fold_inverse[i][0] = static_cast<unsigned char>(i);
  }
}

namespace {

struct fold_initializer {
  fold_initializer() { fold_init(); }
} the_fold_initializer;

}  // namespace
