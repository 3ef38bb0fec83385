// The program-wide settings of the command line and of the delim command,
// and the flags of the equation being read.

#include "zud.h"

zudmode_t output_format = kazel;
int html = 0;
int xhtml = 0;
int compatible_flag = 0;
int no_newline_in_delim_flag = 0;
char start_delim = 0;
char end_delim = 0;
int one_size_reduction_flag = 0;
int inline_flag = 0;
int non_empty_flag = 0;
