// The psbb request: the bounding box of a PostScript file.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "file_request_handlers.h"
#include "kmessages.h"
#include "startup.h"
#include "token.h"

namespace {

struct bounding_box {
  int llx = 0, lly = 0, urx = 0, ury = 0;
};

const int PS_LINE_MAX = 255;

bool is_white(int c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

bool starts_with(const char *s, const char *prefix)
{
  return strncmp(s, prefix, strlen(prefix)) == 0;
}

// One number, truncated toward zero and limited to the int range.
bool parse_coordinate(char **pp, int *res)
{
  char *end;
  double d = strtod(*pp, &end);
  if (end == *pp || !isfinite(d))
    return false;
  d = trunc(d);
  *res = d > 2147483647.0    ? 2147483647
         : d < -2147483648.0 ? -2147483647 - 1
                             : int(d);
  *pp = end;
  return true;
}

// 1: four numbers; 2: "(atend)"; 0: anything else (the box is zeroed).
int parse_bounding_box(char *p, bounding_box *bb)
{
  bounding_box b;
  if (parse_coordinate(&p, &b.llx) && parse_coordinate(&p, &b.lly)
      && parse_coordinate(&p, &b.urx) && parse_coordinate(&p, &b.ury)) {
    *bb = b;
    return 1;
  }
  *bb = bounding_box();
  while (*p == ' ' || *p == '\t')
    p++;
  return starts_with(p, "(atend)") ? 2 : 0;
}

// Reads one line, ended by CR, LF, CR LF or the end of the file, into buf
// (PS_LINE_MAX + 2 bytes) with a newline; 0 at the end of the file.
int ps_get_line(char *buf, FILE *fp, const char *name)
{
  int c = getc(fp);
  if (c == EOF) {
    buf[0] = '\0';
    return 0;
  }
  int len = 0;
  bool too_long = false;
  for (; c != '\r' && c != '\n' && c != EOF; c = getc(fp)) {
    if ((c < 27 && !is_white(c)) || c == 127)
      error("invalid input character code %1 in `%2'", c, name);
    else if (len < PS_LINE_MAX)
      buf[len++] = char(c);
    else if (!too_long) {
      too_long = true;
      error("PostScript file `%1' is non-conforming because length of line "
            "exceeds 255",
            name);
    }
  }
  if (c == '\r') {
    c = getc(fp);
    if (c != '\n' && c != EOF)
      ungetc(c, fp);
  }
  buf[len++] = '\n';
  buf[len] = '\0';
  return 1;
}

enum scan_result { BOX_FOUND, BOX_ATEND, BOX_MISSING, BOX_BAD };

// The box of a "%%BoundingBox:" line in buf; BOX_BAD after the error.
scan_result parse_box_comment(char *buf, const char *name, bounding_box *bb)
{
  switch (parse_bounding_box(buf + 14, bb)) {
  case 1:
    return BOX_FOUND;
  case 2:
    return BOX_ATEND;
  default:
    error("the arguments to the %%%%BoundingBox comment in `%1' are bad", name);
    return BOX_BAD;
  }
}

// The header comments.
scan_result scan_header(FILE *fp, const char *name, bounding_box *bb)
{
  char buf[PS_LINE_MAX + 2];
  if (!ps_get_line(buf, fp, name)) {
    error("`%1' is empty", name);
    return BOX_BAD;
  }
  if (!starts_with(buf, "%!PS-Adobe-")) {
    error("`%1' is not conforming to the Document Structuring Conventions",
          name);
    return BOX_BAD;
  }
  while (ps_get_line(buf, fp, name) && buf[0] == '%' && !is_white(buf[1])) {
    if (starts_with(buf, "%%EndComments"))
      break;
    if (starts_with(buf, "%%BoundingBox:"))
      return parse_box_comment(buf, name, bb);
  }
  return BOX_MISSING;
}

// One pass over the rest of the file: the last box after "%%Trailer".
scan_result scan_trailer(FILE *fp, const char *name, bounding_box *bb)
{
  char buf[PS_LINE_MAX + 2];
  bool in_trailer = false;
  scan_result result = BOX_MISSING;
  while (ps_get_line(buf, fp, name)) {
    if (!in_trailer) {
      in_trailer = starts_with(buf, "%%Trailer");
      continue;
    }
    if (!starts_with(buf, "%%BoundingBox:"))
      continue;
    result = parse_box_comment(buf, name, bb);
    if (result == BOX_ATEND) {
      error("`(atend)' not allowed in trailer of `%1'", name);
      return BOX_BAD;
    }
    if (result == BOX_BAD)
      return result;
  }
  return result;
}

// Searches the trailer from ever larger distances before the end, and
// finally from the start of the file.
scan_result find_trailer_box(FILE *fp, const char *name, bounding_box *bb)
{
  for (long offset = 512;; offset *= 2) {
    bool from_start = offset > 32768 || fseek(fp, -offset, SEEK_END) != 0;
    if (from_start)
      rewind(fp);
    scan_result r = scan_trailer(fp, name, bb);
    if (r != BOX_MISSING || from_start)
      return r;
  }
}

void read_bounding_box(FILE *fp, const char *name)
{
  bounding_box bb;
  scan_result r = scan_header(fp, name, &bb);
  if (r == BOX_ATEND)
    r = find_trailer_box(fp, name, &bb);
  if (r == BOX_FOUND)
    assign_registers(bb.llx, bb.lly, bb.urx, bb.ury);
  else if (r == BOX_MISSING)
    error("%%%%BoundingBox comment not found in `%1'", name);
}

}  // namespace

void ps_bbox_request()
{
  symbol nm = file_argument();
  FILE *fp = nm.is_null() ? nullptr : open_included_file(nm);
  if (fp) {
    assign_registers(0, 0, 0, 0);
    read_bounding_box(fp, nm.contents());
    fclose(fp);
  }
  tok.next();
}
