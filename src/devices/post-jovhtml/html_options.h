// The HTML driver's program-wide settings, from its options and from
// some device controls (html_main.cpp holds them).
#ifndef VEMTA_POST_JOVHTML_HTML_OPTIONS_H
#define VEMTA_POST_JOVHTML_HTML_OPTIONS_H

#include "color.h"
#include "html_output.h"
#include "stringclass.h"

extern html_dialect dialect;      // -x
extern int auto_links;            // table of contents after the title; -l
extern int auto_rule;             // rules around the body; -r
extern int multiple_files;        // split at headings; -j, ".job-name"
extern string job_name;           // stem of the split files' names
extern string head_info;          // text for the document head (".head")
extern int split_level;           // deepest heading level to split at; -S
extern int manufacture_headings;  // headings as bold text; -h
extern int simple_anchors;        // anchors "heading" + number; -n
extern int base_point_size;       // -s
extern color *default_background; // body colour; -b
extern int vemta_sig;             // signature table at the foot; -y
extern int valid_flag;            // validity badge at the foot; -V
extern int output_failed;         // a split file could not be written

#endif
