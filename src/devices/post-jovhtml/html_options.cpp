// The HTML driver's program-wide settings and their defaults.

#include "html_options.h"

html_dialect dialect = html4;
int auto_links = 1;
int auto_rule = 1;
int multiple_files = 0;
string job_name;
string head_info;
int split_level = 2;
int manufacture_headings = 0;
int simple_anchors = 0;
int base_point_size = 0;
color *default_background = nullptr;
int vemta_sig = 0;
int valid_flag = 0;
int output_failed = 0;
