// The regions of the image pass: read from its standard error, checked,
// and cut out of the rendered pages as PNG images.

#include <algorithm>

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "cset.h"
#include "error.h"
#include "pre_html.h"

namespace {

const char REGION_PREFIX[] = "jovhtml-info:page";
// The width of the rendered page is at least this many inches.
const int MIN_PAGE_INCHES = 7;

struct image_item {
  int x1, y1, x2, y2;  // PostScript device units, origin top left
  int page;
  std::string name;
};

std::vector<image_item> images;
int current_page = -1;

// Reads the next decimal number (an optional "-", digits; 0 for none),
// after blanks and tabs; *p moves behind it.
int read_int(const char **p, const char *end)
{
  const char *s = *p;
  while (s < end && (*s == ' ' || *s == '\t'))
    s++;
  bool negative = s < end && *s == '-';
  if (negative)
    s++;
  long n = 0;
  while (s < end && *s >= '0' && *s <= '9' && n < 100000000)
    n = n * 10 + (*s++ - '0');
  *p = s;
  return int(negative ? -n : n);
}

std::string read_word(const char **p, const char *end)
{
  const char *s = *p;
  while (s < end && (*s == ' ' || *s == '\t'))
    s++;
  const char *start = s;
  while (s < end && *s != ' ' && *s != '\t' && *s != '\n')
    s++;
  *p = s;
  return std::string(start, size_t(s - start));
}

// A name the formatter makes from the image template: the stem, "-", the
// image number and ".png".  Anything else (a line a document wrote on
// standard error, say) names no image of ours.
bool is_image_name(const std::string &name)
{
  const std::string &stem = image_stem;
  if (name.size() <= stem.size() + 5 || name.compare(0, stem.size(), stem) != 0
      || name[stem.size()] != '-')
    return false;
  size_t digits = stem.size() + 1;
  size_t suffix = name.size() - 4;
  if (name.compare(suffix, 4, ".png") != 0 || suffix == digits)
    return false;
  for (size_t i = digits; i < suffix; i++)
    if (!csdigit(name[i]))
      return false;
  return true;
}

// Reads one region line at p (behind its prefix); false when it does not
// hold a region of ours.
bool read_region(const char *p, const char *end)
{
  image_item item;
  item.page = read_int(&p, end);
  item.x1 = read_int(&p, end);
  item.y1 = read_int(&p, end);
  item.x2 = read_int(&p, end);
  item.y2 = read_int(&p, end);
  read_int(&p, end);
  item.name = read_word(&p, end);
  if (!is_image_name(item.name))
    return false;
  images.push_back(item);
  return true;
}

// The rendered page: its height in points, its width in points from the
// widest region of the page.
const int PAGE_HEIGHT_POINTS = 792;

int max_x(int page)
{
  int m = MIN_PAGE_INCHES * postscript_res;
  for (const image_item &i : images)
    if (i.page == page && i.x2 > m)
      m = i.x2;
  return m;
}

std::vector<std::string> words(const std::string &s)
{
  std::vector<std::string> v;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && csspace(s[i]))
      i++;
    size_t start = i;
    while (i < s.size() && !csspace(s[i]))
      i++;
    if (i > start)
      v.push_back(s.substr(start, i - start));
  }
  return v;
}

// v * num / den in wide arithmetic, so that no resolution or region
// overflows; the result is clamped to what an int holds.
int scaled(long long v, long long num, long long den)
{
  long long r = den != 0 ? v * num / den : 0;
  return int(std::clamp<long long>(r, INT_MIN / 2, INT_MAX / 2));
}

int page_width_points(int page)
{
  return scaled(max_x(page), image_res, postscript_res);
}

void create_page(int page)
{
  if (page == current_page)
    return;
  if (current_page >= 1) {
    unlink(temps.image_page.c_str());
    unlink(temps.ps_page.c_str());
  }
  if (show_progress) {
    fprintf(stderr, "[%d] ", page);
    fflush(stderr);
  }
  // A page that cannot be rendered loses all its images: the run fails.
  if (!run_tools({{"psselect", "-q", "-p" + std::to_string(page),
                   temps.ps_file, temps.ps_page}},
                 "", "", true))
    image_tool_failed = true;
  std::vector<std::string> gs = words(image_gen);
  for (const char *w : {"-q", "-dBATCH", "-dSAFER"})
    gs.push_back(w);
  gs.push_back("-dDEVICEHEIGHTPOINTS=" + std::to_string(PAGE_HEIGHT_POINTS));
  gs.push_back("-dDEVICEWIDTHPOINTS=" + std::to_string(page_width_points(page)));
  gs.push_back("-dFIXEDMEDIA=true");
  gs.push_back("-sDEVICE=pnmraw");
  gs.push_back("-r" + std::to_string(image_res));
  for (const std::string &w : words(anti_alias))
    gs.push_back(w);
  gs.push_back("-sOutputFile=" + temps.image_page);
  gs.push_back(temps.ps_page);
  gs.push_back("-");
  if (!run_tools({gs}, temps.showpage, "", true))
    image_tool_failed = true;
  current_page = page;
}

void create_image(const image_item &i)
{
  if (i.x1 == -1)
    return;
  // The edges and sizes in wide arithmetic: with absurd resolutions and
  // offsets each scaled term is clamped, and their sums stay exact.
  int r = image_res;
  int res = postscript_res;
  long long o = scaled(vertical_offset, r, 72);
  long long x1 = std::max(scaled(std::min(i.x1, i.x2), r, res), 0);
  long long y1 = std::max(o + scaled(std::min(i.y1, i.y2), r, res), 0LL);
  long long x2 = scaled(std::max(i.x1, i.x2), r, res);
  long long y2 = o + scaled(std::max(i.y1, i.y2), r, res) + 1;
  // A region that reaches past the rendered page (an equation's depth
  // below the last line of a full page) is cut at its edge.
  x2 = std::min<long long>(x2, scaled(page_width_points(i.page), r, 72) - 1);
  y2 = std::min<long long>(y2, scaled(PAGE_HEIGHT_POINTS, r, 72) - 1);
  if (x2 < x1 || y2 < y1)
    return;
  create_page(i.page);
  // A cut that fails (pnmcrop finds nothing but background, say) leaves
  // no image: a broken one would show as one.
  if (!run_tools({{"pnmcut", std::to_string(x1), std::to_string(y1),
              std::to_string(x2 - x1 + 1), std::to_string(y2 - y1 + 1)},
             {"pnmcrop", "-quiet"},
             {"pnmtopng", "-background", "rgb:f/f/f", "-transparent",
              "rgb:f/f/f"}},
            temps.image_page, i.name, false))
    unlink(i.name.c_str());
}

}  // namespace

void generate_images(const std::string &region_file)
{
  FILE *fp = fopen(region_file.c_str(), "rb");
  if (fp == nullptr)
    fatal("when trying to open file: %1", strerror(errno));
  std::string text;
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
    text.append(buf, n);
  fclose(fp);
  const size_t prefix_length = strlen(REGION_PREFIX);
  const char *p = text.data();
  const char *end = p + text.size();
  while (p < end) {
    const char *nl = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
    const char *line_end = nl != nullptr ? nl + 1 : end;
    size_t length = size_t(line_end - p);
    if (!(length >= prefix_length && memcmp(p, REGION_PREFIX, prefix_length) == 0
          && read_region(p + prefix_length, line_end)))
      fwrite(p, 1, length, stderr);
    p = line_end;
  }
  fflush(stderr);
  for (const image_item &i : images)
    create_image(i);
  if (show_progress) {
    fputs("done\n", stderr);
    fflush(stderr);
  }
}
