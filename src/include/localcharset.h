// The canonical name of the current locale's character encoding.
#ifndef VEMTA_LOCALCHARSET_H
#define VEMTA_LOCALCHARSET_H

// Never null; not to be freed.
const char* locale_charset();

#endif
