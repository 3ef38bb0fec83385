// lurvik's settings and their start values.

#include "lurvik.h"

// Defines the global settings that the other files read while they parse, label and write
// references, each with the value it has until something changes it.
int accumulate = 0;
int move_punctuation = 0;
int label_in_text = 1;
int label_in_reference = 1;
int recognize_R1_R2 = 1;
int compatible_flag = 0;
int search_default = 1;
search_list database_list;
string sort_fields;
string capitalize_fields;
string reverse_fields;
string abbreviate_fields;
string period_before_initial(".");
string period_before_last_name(". ");
string period_before_other(". ");
string period_before_hyphen;
int annotation_field = -1;
string annotation_macro;
string discard_fields("XYZ");
// The length is explicit because the text contains null bytes: 8 characters plus the literal's own
// terminator make 9, so "an" ends in a null like the other words.
string articles("the\0a\0an", 9);
string pre_label("\\*([.");
string post_label("\\*(.]");
string sep_label(", ");
int sort_adjacent_labels = 0;
int abbreviate_label_ranges = 0;
string label_range_indicator;
int date_as_label = 0;
int short_label_flag = 0;
string join_authors_exactly_two(" and ");
string join_authors_last_two(", and ");
string join_authors_default(", ");
string separate_label_second_parts(", ");
string et_al(" et al");
int et_al_min_elide = 2;
int et_al_min_total = 3;
int have_bibliography = 0;

// output_references compares this with stdout to tell whether text was diverted.
FILE* outfp = stdout;
