// The formatter's messages: warning categories, the enabled-category mask
// and the message functions that prefix every text with its input location.
#ifndef KAZEL_KMESSAGES_H
#define KAZEL_KMESSAGES_H

#include "errarg.h"

enum warning_type {
  WARN_CHAR = 1,
  WARN_NUMBER = 2,
  WARN_BREAK = 4,
  WARN_DELIM = 8,
  WARN_EL = 16,
  WARN_SCALE = 32,
  WARN_RANGE = 64,
  WARN_SYNTAX = 128,
  WARN_DI = 256,
  WARN_MAC = 512,
  WARN_REG = 1024,
  WARN_TAB = 2048,
  WARN_RIGHT_BRACE = 4096,
  WARN_MISSING = 8192,
  WARN_INPUT = 16384,
  WARN_ESCAPE = 32768,
  WARN_SPACE = 65536,
  WARN_FONT = 131072,
  WARN_IG = 262144,
  WARN_COLOR = 524288,
};
const int WARN_TOTAL = 0xfffff;

// The message settings (defined in kmessages.cpp).
extern int warning_mask;    // the enabled warning categories (-w, -W, warn)
extern int inhibit_errors;  // -E, or a test that must stay silent: no errors
extern int backtrace_flag;  // -b: messages show the input stack
extern int debug_state;     // -D: trace of the input stack and HTML states
extern int
  ignoring;  // set while `ig' skips text; defined with the definition requests
extern double warn_scale;  // the unit of spread warnings (warnscale) ...
extern char warn_scaling_indicator;  // ... and its unit letter

// Each returns non-zero when the category is enabled (the message counts
// as given even when -E keeps it from being printed).
int warning(warning_type, const char *, const errarg & = empty_errarg,
            const errarg & = empty_errarg, const errarg & = empty_errarg);
int output_warning(warning_type, const char *, const errarg & = empty_errarg,
                   const errarg & = empty_errarg,
                   const errarg & = empty_errarg);
void error(const char *, const errarg & = empty_errarg,
           const errarg & = empty_errarg, const errarg & = empty_errarg);
[[noreturn]] void fatal(const char *, const errarg & = empty_errarg,
                        const errarg & = empty_errarg,
                        const errarg & = empty_errarg);
void error_with_file_and_line(const char *filename, int lineno, const char *,
                              const errarg & = empty_errarg,
                              const errarg & = empty_errarg,
                              const errarg & = empty_errarg);
[[noreturn]] void fatal_with_file_and_line(const char *filename, int lineno,
                                           const char *,
                                           const errarg & = empty_errarg,
                                           const errarg & = empty_errarg,
                                           const errarg & = empty_errarg);
void copy_mode_error(const char *, const errarg & = empty_errarg,
                     const errarg & = empty_errarg,
                     const errarg & = empty_errarg);

int lookup_warning(const char *name);
void enable_warning(const char *name);
void disable_warning(const char *name);

#endif
