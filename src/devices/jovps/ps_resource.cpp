// The resource manager: the download list, the resources of a document,
// supplying them and the header comments that list them.

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "ps_resource.h"

// Keeps one linked list of resources and settles for each whether its file is embedded or only
// named in a comment. The constructor reads the download file, which ties font names to files.
// print_header_comments supplies the needed fonts once without output, which sets their flags and
// ranks, and then prints the lists; output_prolog writes the procset, and document_setup writes
// the ranked fonts. supply_resource serves both font passes as well as import_file.
const char *const resource_table[] = {
  "font", "procset", "file", "encoding", "form", "pattern",
};

namespace {

// Bit i of extensions stands for entry i, and NEXTENSIONS has to match the number of entries.
const char *const extension_table[] = {"DPS", "CMYK", "Composite",
                                       "FileSystem"};
constexpr int NEXTENSIONS = 4;

// True for a name that safer mode refuses: absolute, or with a `..'
// component.
bool is_unsafe_name(const char *name)
{
  if (name[0] == '/')
    return true;
  // Two dots count only as a whole component: `..' and `a/../b' are refused, while `a..b' and
  // `...' pass.
  for (const char *p = name; (p = strstr(p, "..")) != nullptr; p += 2)
    if ((p == name || p[-1] == '/') && (p[2] == '\0' || p[2] == '/'))
      return true;
  return false;
}

}  // namespace

resource::resource(resource_type t, string &n, string &v, unsigned r)
  : next(nullptr), type(t), flags(0), revision(r), filename(nullptr),
    rank(-1)
{
  name.move(n);
  version.move(v);
  // The name of a file resource is also its file name, so it needs no entry in the download file.
  // A NUL inside would cut the C string short, hence the check.
  if (type == RESOURCE_FILE) {
    if (name.search('\0') >= 0)
      error("filename contains a character with code 0");
    filename = name.extract();
  }
}

resource::~resource() { delete[] filename; }

void resource::print_type_and_name(FILE *outfp)
{
  fputs(resource_table[type], outfp);
  putc(' ', outfp);
  print_ps_string(name, outfp);
  if (type == RESOURCE_PROCSET) {
    putc(' ', outfp);
    print_ps_string(version, outfp);
    fprintf(outfp, " %u", revision);
  }
}

resource_manager::resource_manager()
  : extensions(0), language_level(0), procset_resource(nullptr),
    resource_list(nullptr)
{
  read_download_file();
  string procset_name("jovps");
  string procset_version(version_string);
  char *end;
  unsigned long revision = strtoul(revision_string, &end, 10);
  // An empty string, or one with text left after the number such as `1.2', gives revision 0.
  if (end == revision_string || *end != '\0')
    revision = 0;
  procset_resource = lookup_resource(RESOURCE_PROCSET, procset_name,
                                     procset_version, unsigned(revision));
  // Marked now, so that print_resources_comment can list the procset before output_prolog has
  // written it.
  procset_resource->flags |= SUPPLIED;
}

resource_manager::~resource_manager()
{
  while (resource_list != nullptr) {
    resource *r = resource_list;
    resource_list = r->next;
    delete r;
  }
}

resource *resource_manager::lookup_resource(resource_type type, string &name,
                                            string &version,
                                            unsigned revision)
{
  // All four values must agree, so a font asked for twice is one object and its flags add up. A
  // miss moves name and version into the new resource, so callers must not rely on those strings
  // afterwards.
  for (resource *r = resource_list; r != nullptr; r = r->next)
    if (r->type == type && r->name == name && r->version == version
        && r->revision == revision)
      return r;
  resource *r = new resource(type, name, version, revision);
  r->next = resource_list;
  resource_list = r;
  return r;
}

resource *resource_manager::lookup_resource(resource_type type, string &name)
{
  string version;
  return lookup_resource(type, name, version);
}

resource *resource_manager::lookup_font(const char *name)
{
  string s(name);
  return lookup_resource(RESOURCE_FONT, s);
}

void resource_manager::need_font(const char *name)
{
  lookup_font(name)->flags |= FONT_NEEDED;
}

void resource_manager::read_download_file()
{
  char *path = nullptr;
  FILE *fp = font::open_file("download", &path);
  if (fp == nullptr)
    fatal("can't find `download'");
  string line;
  int lineno = 0;
  while (read_whole_line(fp, line)) {
    lineno++;
    line += '\0';
    static const char white[] = " \t\r\n";
    char *p = const_cast<char *>(line.contents());
    char *name = strtok(p, white);
    if (name == nullptr || *name == '#')
      continue;
    char *file = strtok(nullptr, white);
    if (file == nullptr)
      fatal_with_file_and_line(path, lineno, "missing filename");
    // An entry only records the file and sets no flag, so a font listed here is not supplied until
    // it is needed. When a name appears twice, the later line wins.
    resource *r = lookup_font(name);
    delete[] r->filename;
    r->filename = strsave(file);
  }
  fclose(fp);
  delete[] path;
}

// Opens the file of a resource, with the name it was found at in *path
// (new memory); or reports why not and forgets the name.
FILE *resource_manager::open_resource_file(resource *r, char **path)
{
  *path = nullptr;
  if (r->filename == nullptr)
    return nullptr;
  FILE *fp = nullptr;
  if (r->type == RESOURCE_FONT) {
    fp = font::open_file(r->filename, path);
    if (fp == nullptr)
      error("can't find `%1'", r->filename);
  }
  else if (strcmp(r->filename, "-") == 0)
    // The search path would hand out the driver's own input.
    error("refusing `-': the standard input cannot be embedded as a file");
  else if (safer_flag && is_unsafe_name(r->filename))
    error("refusing `%1' in safer mode: absolute file names and `..' are "
          "not allowed",
          r->filename);
  else {
    // Cleared so that a failed search that sets no errno is reported as ENOENT and not with an old
    // value.
    errno = 0;
    fp = include_search_path.open_file_cautious(r->filename, path);
    if (fp == nullptr)
      error("can't open `%1': %2", r->filename,
            strerror(errno != 0 ? errno : ENOENT));
  }
  if (fp == nullptr) {
    // With the name forgotten, a later call returns at the first test: the message is not
    // repeated, and supply_resource writes an include comment instead.
    delete[] r->filename;
    r->filename = nullptr;
  }
  return fp;
}

void resource_manager::supply_resource(resource *r, int rank, FILE *outfp,
                                       int is_document)
{
  // BUSY stays set while process_file runs, so a nested call for the same resource means that it
  // depends on itself. The NUL lets the message use the name as a C string.
  if (r->flags & BUSY) {
    r->name += '\0';
    fatal("loop detected in dependency graph for %1 `%2'",
          resource_table[r->type], r->name.contents());
  }
  r->flags |= BUSY;
  // A rank only grows: a font placed at 0 and later asked for at 2 ends at 2, so document_setup
  // writes it earlier.
  if (rank > r->rank)
    r->rank = rank;
  char *path;
  FILE *fp = open_resource_file(r, &path);
  if (fp != nullptr) {
    if (outfp != nullptr) {
      if (is_document) {
        fputs("%%BeginDocument: ", outfp);
        print_ps_string(r->name, outfp);
      }
      else {
        fputs("%%BeginResource: ", outfp);
        r->print_type_and_name(outfp);
      }
      putc('\n', outfp);
    }
    process_file(rank, fp, path != nullptr ? path : r->filename, outfp);
    fclose(fp);
    delete[] path;
    if (outfp != nullptr)
      fputs(is_document ? "%%EndDocument\n" : "%%EndResource\n", outfp);
    r->flags |= SUPPLIED;
  }
  else {
    if (outfp != nullptr) {
      if (is_document) {
        fputs("%%IncludeDocument: ", outfp);
        print_ps_string(r->name, outfp);
      }
      else {
        fputs("%%IncludeResource: ", outfp);
        r->print_type_and_name(outfp);
      }
      putc('\n', outfp);
    }
    r->flags |= NEEDED;
  }
  r->flags &= ~BUSY;
}

void resource_manager::import_file(const char *filename, ps_output &out)
{
  // The import writes to the FILE itself, past the column count of out, so the current line has to
  // end first. Rank -1 gives the file no place in the order of document_setup.
  out.end_line();
  string name(filename);
  resource *r = lookup_resource(RESOURCE_FILE, name);
  supply_resource(r, -1, out.get_file(), 1);
}

void resource_manager::print_resources_comment(unsigned flag, FILE *outfp)
{
  bool continued = false;
  for (resource *r = resource_list; r != nullptr; r = r->next)
    if (r->flags & flag) {
      if (continued)
        fputs("%%+ ", outfp);
      else {
        fputs(flag == NEEDED ? "%%DocumentNeededResources: "
                             : "%%DocumentSuppliedResources: ",
              outfp);
        continued = true;
      }
      r->print_type_and_name(outfp);
      putc('\n', outfp);
    }
}

void resource_manager::print_language_level_comment(FILE *outfp)
{
  if (language_level != 0)
    fprintf(outfp, "%%%%LanguageLevel: %u\n", language_level);
}

void resource_manager::print_extensions_comment(FILE *outfp)
{
  if (extensions == 0)
    return;
  fputs("%%Extensions:", outfp);
  // With extensions at 5, bits 0 and 2 are set and the line reads `%%Extensions: DPS Composite'.
  for (int i = 0; i < NEXTENSIONS; i++)
    if (extensions & (1U << i)) {
      putc(' ', outfp);
      fputs(extension_table[i], outfp);
    }
  putc('\n', outfp);
}

void resource_manager::print_header_comments(ps_output &out)
{
  // This must come before the lists are printed, since it decides between NEEDED and SUPPLIED.
  // lookup_resource adds at the head of the list, so the walk does not meet entries added while it
  // runs.
  for (resource *r = resource_list; r != nullptr; r = r->next)
    if (r->type == RESOURCE_FONT && (r->flags & FONT_NEEDED))
      supply_resource(r, 0, nullptr);
  FILE *outfp = out.get_file();
  print_resources_comment(NEEDED, outfp);
  print_resources_comment(SUPPLIED, outfp);
  print_language_level_comment(outfp);
  print_extensions_comment(outfp);
}

void resource_manager::output_prolog(ps_output &out)
{
  FILE *outfp = out.end_line().get_file();
  if (getenv("JOVPS_PROLOGUE") == nullptr) {
    // putenv keeps the pointer, so the string has to be static. It is used only when neither -P
    // nor the environment named a prologue.
    static char var[] = "JOVPS_PROLOGUE=prologue";
    if (putenv(var) != 0)
      fatal("putenv failed");
  }
  const char *prologue = getenv("JOVPS_PROLOGUE");
  char *path = nullptr;
  // A relative name is looked up in the device directory along the font
  // path; an absolute one (from -P or the environment) is opened as it is.
  FILE *fp = nullptr;
  if (prologue[0] == '/') {
    fp = fopen(prologue, "r");
    path = strsave(prologue);
  }
  else
    fp = font::open_file(prologue, &path);
  if (fp == nullptr)
    fatal("can't find `%1'", prologue);
  fputs("%%BeginResource: ", outfp);
  procset_resource->print_type_and_name(outfp);
  putc('\n', outfp);
  process_file(-1, fp, path, outfp);
  fclose(fp);
  delete[] path;
  fputs("%%EndResource\n", outfp);
}

void resource_manager::document_setup(ps_output &out)
{
  int nranks = 0;
  // Ranks of 1, 0 and -1 make nranks 2, and the passes below then run for 1, 0 and -1. With no
  // ranked resource nranks stays 0 and the list is left alone.
  for (resource *r = resource_list; r != nullptr; r = r->next)
    if (r->rank >= nranks)
      nranks = r->rank + 1;
  if (nranks <= 0)
    return;
  // A stable sort by rank, highest first, the unranked last.
  resource *sorted = nullptr;
  resource **tail = &sorted;
  for (int rank = nranks - 1; rank >= -1; rank--) {
    for (resource **pp = &resource_list; *pp != nullptr;) {
      resource *r = *pp;
      // A match is unlinked while pp stays put, now holding the next entry. The last pass also
      // takes any rank below -1, so that no resource is lost when sorted replaces the list.
      if (r->rank == rank || (rank == -1 && r->rank < -1)) {
        *pp = r->next;
        r->next = nullptr;
        *tail = r;
        tail = &r->next;
      }
      else
        pp = &r->next;
    }
  }
  resource_list = sorted;
  // This pass writes the fonts for real; passing -1 leaves the ranks found earlier unchanged.
  for (resource *r = resource_list; r != nullptr; r = r->next)
    if (r->type == RESOURCE_FONT && r->rank >= 0)
      supply_resource(r, -1, out.get_file());
}
