// The table of named character references (generated).
#ifndef VEMTA_POST_JOVHTML_HTML_ENTITY_DATA_H
#define VEMTA_POST_JOVHTML_HTML_ENTITY_DATA_H

struct html_entity {
  unsigned int code;
  const char *reference;
};

extern const html_entity html_entities[];  // ascending codes
extern const int html_entity_count;

#endif
