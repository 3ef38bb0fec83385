// Hyphenation: words are left unhyphenated until patterns are loaded.
#include "hyphenate.h"

void hyphenate(hyphen_list *, unsigned)
{
}
