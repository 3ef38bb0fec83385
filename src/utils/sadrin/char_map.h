// The map file: the glyph names of each of a font's 256 character codes.
#ifndef SADRIN_CHAR_MAP_H
#define SADRIN_CHAR_MAP_H

struct char_list {
  char* ch;
  char_list* next;
};

// The names of each code, the primary name first (the last one given).
class char_map {
public:
  ~char_map();
  // Reads the map file; false after an error message.
  bool read(const char* filename);
  const char_list* names(int code) const { return table[code]; }

private:
  char_list* table[256] = {};
};

#endif
