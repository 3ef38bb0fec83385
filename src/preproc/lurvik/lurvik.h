// lurvik, the citation preprocessor: its settings, the label markers and
// the parts of the program that call each other.
#ifndef LURVIK_H
#define LURVIK_H

#include <stdio.h>

#include "errarg.h"
#include "search.h"
#include "stringclass.h"

// Settings: the options and the commands of command blocks change them.
extern int accumulate;
extern int move_punctuation;
extern int label_in_text;
extern int label_in_reference;
extern int recognize_R1_R2;
extern int compatible_flag;
extern int search_default;
extern search_list database_list;
extern string sort_fields;
extern string capitalize_fields;
extern string reverse_fields;
extern string abbreviate_fields;
extern string period_before_initial;
extern string period_before_last_name;
extern string period_before_other;
extern string period_before_hyphen;
extern int annotation_field;  // a field letter, or -1
extern string annotation_macro;
extern string discard_fields;
extern string articles;  // lower-case words, each followed by a NUL
extern string pre_label;
extern string post_label;
extern string sep_label;
extern int sort_adjacent_labels;
extern int abbreviate_label_ranges;
extern string label_range_indicator;
extern int date_as_label;
extern int short_label_flag;
extern string join_authors_exactly_two;
extern string join_authors_last_two;
extern string join_authors_default;
extern string separate_label_second_parts;
extern string et_al;
extern int et_al_min_elide;
extern int et_al_min_total;
extern int have_bibliography;

// Bytes that stand in the held-back text for a citation's label.
const int PRE_LABEL_MARKER = 013;
const int POST_LABEL_MARKER = 014;
const int LABEL_MARKER = 015;  // plus the label type

enum label_type { NORMAL_LABEL, SHORT_LABEL };
const int N_LABEL_TYPES = 2;

// Bits of the flags that storing a citation gives.
const unsigned FORCE_PRE_MARKER = 4;
const unsigned FORCE_POST_MARKER = 8;

// Where document output goes: stdout, or the temporary file while labels
// are not yet known.
extern FILE* outfp;

// The input reader.
void do_file(const char* filename);
void do_bib(const char* filename);
void possibly_load_default_database();

// The citation store.
extern int nreferences;
unsigned store_reference(const string& body);
unsigned immediately_handle_reference(const string& body);
void immediately_output_references();
void output_references();
void divert_to_temporary_file();
void split_punct(string& line, string& punct);
int citations_waiting();
void process_pending_line(const string& line);

// The command language.
void process_commands(string& text, const char* filename, int lineno);
void command_error(const char* format, const errarg& a1 = empty_errarg,
                   const errarg& a2 = empty_errarg,
                   const errarg& a3 = empty_errarg);

// The label specifications.
int set_label_spec(const char* spec);
int set_short_label_spec(const char* spec);
int set_date_label_spec(const char* spec);

#endif
