// Citations and references: looking citations up, keeping the references
// (once each while accumulating), putting labels in place of the markers of
// the held-back text and writing the references' requests.

#include <stdlib.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "label.h"
#include "lib.h"
#include "output.h"
#include "ref.h"
#include "token.h"

// Turns citation text into references and writes them by one of two paths. While accumulating,
// store_reference keeps one object per distinct reference in a hash table, the text with its label
// markers waits in a temporary file, and output_references sorts, numbers and labels the
// references before it replaces the markers and writes the requests. On the immediate path,
// immediately_handle_reference labels a reference at once, process_pending_line replaces the
// markers of the held line, and immediately_output_references must come after that, since it
// deletes the references. Both paths share the citation array, whose order must match that of the
// label markers.
int nreferences = 0;

namespace {

// The references of the citations whose labels or data are not yet
// written, in citation order.
reference** citation = nullptr;
int ncitations = 0;
int citation_max = 0;

// The references stored while accumulating, and how many the table
// holds.
reference** reference_hash_table = nullptr;
int hash_table_size = 0;
// Kept apart from nreferences, which also counts references handled immediately; 0 here tells
// store_reference to restart the numbering.
int nstored = 0;

// Appends without taking ownership. While accumulating, the same pointer can appear several times
// and the table owns the object. The capacity goes from 0 to 100 and then doubles.
void store_citation(reference* r)
{
  if (ncitations >= citation_max) {
    int new_max = citation_max == 0 ? 100 : citation_max * 2;
    reference** v = new reference*[size_t(new_max)];
    for (int i = 0; i < ncitations; i++)
      v[i] = citation[i];
    delete[] citation;
    citation = v;
    citation_max = new_max;
  }
  citation[ncitations++] = r;
}

// Returns a new reference that the caller owns, or null after reporting an error.
reference* find_reference(const char* keywords, int len)
{
  while (len > 0 && csspace(static_cast<unsigned char>(keywords[len - 1])))
    len--;
  string query(keywords, len);
  for (int i = 0; i < query.length(); i++)
    if (query[i] == '\n')
      query[i] = ' ';
  // The search and the messages take a C string, so the terminator is added by hand.
  query += '\0';
  possibly_load_default_database();
  search_list_iterator iter(&database_list, query.contents());
  const char* start;
  int length;
  reference_id rid;
  if (!iter.next(&start, &length, &rid)) {
    error("no matches for `%1'", query.contents());
    return nullptr;
  }
  const char* end = start + length;
  // Skips whole lines until one starts with '%'. A last line without a newline moves start to end,
  // which is reported below as having no fields.
  while (start < end && *start != '%') {
    const char* nl = static_cast<const char*>(memchr(start, '\n', size_t(end - start)));
    start = nl ? nl + 1 : end;
  }
  if (start >= end) {
    error("found a reference for `%1' but it didn't contain any fields",
          query.contents());
    return nullptr;
  }
  // Built before the next call to iter.next, which overwrites start and length. Further matches
  // cause a warning, and the first one is used.
  reference* result = new reference(start, int(end - start), &rid);
  if (iter.next(&start, &length))
    warning("multiple matches for `%1'", query.contents());
  return result;
}

// Splits the body into flag characters, keywords and field lines. "#[smith 1990" followed by a
// line "%P 5" sets SHORT_LABEL and FORCE_PRE_MARKER, searches for "smith 1990" and merges the P
// field into the match. The result is never null and belongs to the caller.
reference* make_reference(const string& body, unsigned* flagsp)
{
  const char* start = body.contents();
  const char* end = start + body.length();
  const char* fields = start;
  while (fields < end && *fields != '%') {
    const char* nl = static_cast<const char*>(memchr(fields, '\n', size_t(end - fields)));
    fields = nl ? nl + 1 : end;
  }
  unsigned flags = 0;
  const char* p = start;
  // Flags and blanks may be mixed, but the first other character ends the scan, so a '#' later in
  // the keywords is plain text.
  for (; p < fields; p++) {
    if (*p == '#')
      flags = (flags & ~3u) | SHORT_LABEL;
    else if (*p == '[')
      flags |= FORCE_PRE_MARKER;
    else if (*p == ']')
      flags |= FORCE_POST_MARKER;
    else if (!csspace(static_cast<unsigned char>(*p)))
      break;
  }
  *flagsp = flags;
  // True only if there are neither keywords nor fields, because p stops at fields at the latest.
  // The flags found so far are still returned.
  if (p == end) {
    error("empty reference");
    return new reference;
  }
  reference* found = p < fields ? find_reference(p, int(fields - p)) : nullptr;
  reference* from_fields =
      fields < end ? new reference(fields, int(end - fields)) : nullptr;
  if (found != nullptr && from_fields != nullptr) {
    found->merge(*from_fields);
    delete from_fields;
    return found;
  }
  if (found != nullptr)
    return found;
  if (from_fields != nullptr)
    return from_fields;
  // Reached when the search failed and the body had no fields. An empty reference keeps the
  // citation count in step with the markers.
  return new reference;
}

// The label of a reference in a ".ds [F" line.
void output_label_string(const reference& r, FILE* fp)
{
  put_definition(fp, "[F", r.get_label(NORMAL_LABEL));
}

void grow_hash_table();

// Returns the slot that holds an equal reference, or the empty slot where r belongs. It steps
// downwards and wraps round: in a table of 17, hash 35 tries slots 1, 0, 16 and so on. The loop
// needs an empty slot to end on a miss, which is why the table grows early.
reference** probe(reference** table, int size, const reference& r)
{
  int i = int(r.hash() % unsigned(size));
  while (table[i] != nullptr && !same_reference(*table[i], r))
    i = i == 0 ? size - 1 : i - 1;
  return &table[i];
}

void grow_hash_table()
{
  int new_size = next_size(hash_table_size);
  // The trailing parentheses set the slots to null, which probe relies on.
  reference** new_table = new reference*[size_t(new_size)]();
  for (int i = 0; i < hash_table_size; i++)
    if (reference_hash_table[i] != nullptr)
      *probe(new_table, new_size, *reference_hash_table[i]) =
          reference_hash_table[i];
  delete[] reference_hash_table;
  reference_hash_table = new_table;
  hash_table_size = new_size;
}

void output_citation_group(reference** v, int n, label_type type, FILE* fp)
{
  // An insertion sort by number, done in the caller's array itself; equal numbers keep their
  // order.
  if (sort_adjacent_labels)
    for (int i = 1; i < n; i++) {
      reference* r = v[i];
      int j = i;
      for (; j > 0 && v[j - 1]->get_number() > r->get_number(); j--)
        v[j] = v[j - 1];
      v[j] = r;
    }
  // A copy of the group, so that dropping repeats leaves the citation
  // array as it is.
  reference** group = new reference*[size_t(n)];
  int m = 0;
  for (int i = 0; i < n; i++)
    if (!(accumulate && n > 1 && m > 0
          && v[i]->get_label(type) == group[m - 1]->get_label(type)))
      group[m++] = v[i];
  for (int i = 0; i < m; i++) {
    string merged;
    // Offers the rest of the group for merging. With m = 4, i = 0 and k = 2, one text covers
    // members 0 to 2, and the loop goes on with member 3.
    int k = group[i]->merge_labels(group + i + 1, m - i - 1, type, merged);
    if (k > 0) {
      put_string(merged, fp);
      i += k;
    } else
      put_string(group[i]->get_label(type), fp);
    // Tested after i has been advanced, so no separator follows a merge that reaches the end of
    // the group.
    if (i < m - 1)
      put_string(sep_label, fp);
  }
  delete[] group;
}

// Writes text with the label markers replaced by labels.
class label_processing_state {
public:
  label_processing_state(reference** p, int count, FILE* f)
      : rptr(p), rcount(count), fp(f)
  {
  }
  // EOF matches no marker, so it writes out whatever is still held back. The assertion then checks
  // that the markers used up exactly the citations given, so the array must outlive this object.
  ~label_processing_state()
  {
    int handled = handle_pending(EOF);
    vemta_assert(!handled && rcount == 0);
  }
  label_processing_state(const label_processing_state&) = delete;
  label_processing_state& operator=(const label_processing_state&) = delete;
  void process(int c);

private:
  // Output is held back so that adjacent citations can share one pair of brackets. For pre, label,
  // post, pre, label, post, the inner post and pre are swallowed, both labels form one group, and
  // one post_label follows.
  enum {
    NORMAL,
    PENDING_LABEL,
    PENDING_LABEL_POST,
    PENDING_LABEL_POST_PRE,
    PENDING_POST,
  } state = NORMAL;
  label_type type = NORMAL_LABEL;
  int count = 0;
  // Points at the first citation not yet written and advances by whole groups, so labels are
  // matched to markers purely by order.
  reference** rptr;
  int rcount;
  FILE* fp;

  int handle_pending(int c);
  void write_group()
  {
    vemta_assert(count <= rcount);
    output_citation_group(rptr, count, type, fp);
    rptr += count;
    rcount -= count;
  }
};

void label_processing_state::process(int c)
{
  // Nonzero means that c was absorbed into the pending state. Otherwise the pending output has
  // been written, the state is NORMAL again, and c is treated below like any other character.
  if (handle_pending(c))
    return;
  vemta_assert(state == NORMAL);
  switch (c) {
  case PRE_LABEL_MARKER:
    put_string(pre_label, fp);
    break;
  // Reached when the marker does not directly follow a label; after a label, handle_pending
  // catches it first.
  case POST_LABEL_MARKER:
    state = PENDING_POST;
    break;
  case LABEL_MARKER:
  case LABEL_MARKER + 1:
    count = 1;
    // The label type is encoded as the marker's offset from LABEL_MARKER.
    type = label_type(c - LABEL_MARKER);
    state = PENDING_LABEL;
    break;
  default:
    putc(c, fp);
    break;
  }
}

int label_processing_state::handle_pending(int c)
{
  switch (state) {
  case NORMAL:
    return 0;
  case PENDING_LABEL:
    if (c == POST_LABEL_MARKER) {
      state = PENDING_LABEL_POST;
      return 1;
    }
    write_group();
    state = NORMAL;
    return 0;
  case PENDING_LABEL_POST:
    if (c == PRE_LABEL_MARKER) {
      state = PENDING_LABEL_POST_PRE;
      return 1;
    }
    write_group();
    put_string(post_label, fp);
    state = NORMAL;
    return 0;
  case PENDING_LABEL_POST_PRE:
    // Only a label of the same type joins the group, as a group is written with one type. For
    // another type the group and a separator are written, and c then starts a new group inside the
    // same brackets.
    if (c == LABEL_MARKER + int(type)) {
      count += 1;
      state = PENDING_LABEL;
      return 1;
    }
    write_group();
    put_string(sep_label, fp);
    state = NORMAL;
    return 0;
  case PENDING_POST:
    // Closing and opening markers in a row become a separator, joining two citations inside one
    // pair of brackets.
    if (c == PRE_LABEL_MARKER) {
      put_string(sep_label, fp);
      state = NORMAL;
      return 1;
    }
    put_string(post_label, fp);
    state = NORMAL;
    return 0;
  }
  return 0;
}

}  // namespace

unsigned store_reference(const string& body)
{
  if (reference_hash_table == nullptr) {
    hash_table_size = 17;
    reference_hash_table = new reference*[size_t(hash_table_size)]();
  }
  unsigned flags;
  reference* r = make_reference(body, &flags);
  // Must precede probe, which picks the first slot from the hash.
  r->compute_hash_code();
  reference** slot = probe(reference_hash_table, hash_table_size, *r);
  // Already stored: the new object is dropped and the citation uses the old one. Fields merged
  // into the new object are lost with it, hence the warning.
  if (*slot != nullptr) {
    if (r->is_merged())
      warning("fields ignored because reference already used");
    delete r;
    r = *slot;
  } else {
    // References numbered before accumulation began (a bibliography
    // written at once in the same command block) are not in the table.
    if (nstored == 0)
      nreferences = 0;
    *slot = r;
    nstored++;
    // A provisional number in order of first citation; output_references replaces it after
    // sorting.
    r->set_number(nreferences);
    nreferences++;
    r->pre_compute_label();
    r->compute_sort_key();
    // Keeps the table less than half full. With 17 slots, the 9th reference triggers growth, as 18
    // >= 17.
    if (2 * nreferences >= hash_table_size)
      grow_hash_table();
  }
  if (label_in_text)
    store_citation(r);
  return flags;
}

// Uses no table, so citing the same work twice makes two references with different numbers.
unsigned immediately_handle_reference(const string& body)
{
  unsigned flags;
  reference* r = make_reference(body, &flags);
  r->set_number(nreferences);
  if (label_in_text || label_in_reference) {
    r->pre_compute_label();
    r->immediate_compute_label();
  }
  nreferences++;
  // Unconditional, unlike in store_reference: immediately_output_references finds the objects to
  // write and delete through this array.
  store_citation(r);
  return flags;
}

void immediately_output_references()
{
  for (int i = 0; i < ncitations; i++) {
    reference* r = citation[i];
    if (label_in_reference)
      output_label_string(*r, outfp);
    r->output(outfp);
    delete r;
  }
  // The array itself is kept for reuse. nreferences is left alone, so numbering continues with the
  // next citation.
  ncitations = 0;
}

int citations_waiting()
{
  return ncitations > 0;
}

// The state's destructor runs on return and writes a label at the very end of the line. ncitations
// is unchanged, because the references still have to be written.
void process_pending_line(const string& line)
{
  label_processing_state state(citation, ncitations, outfp);
  for (int i = 0; i < line.length(); i++)
    state.process(static_cast<unsigned char>(line[i]));
}

void divert_to_temporary_file()
{
  outfp = xtmpfile();
}

void output_references()
{
  vemta_assert(accumulate);
  // Returns before outfp is touched, so text already diverted stays where it is.
  if (reference_hash_table == nullptr) {
    // Nothing stored yet: accumulation stays as the user asked for it.
    if (have_bibliography)
      error("nothing to reference (probably `bibliography' before `sort')");
    nreferences = 0;
    return;
  }
  if (nreferences > 0) {
    int j = 0;
    // Packs the entries at the front for sorting, which destroys the hash order; probe must not be
    // used again until the table is emptied below. A slot is cleared before the store because j
    // may equal i.
    for (int i = 0; i < hash_table_size; i++)
      if (reference_hash_table[i] != nullptr) {
        reference* r = reference_hash_table[i];
        reference_hash_table[i] = nullptr;
        reference_hash_table[j++] = r;
      }
    vemta_assert(j == nreferences);
    std::qsort(reference_hash_table, size_t(nreferences), sizeof(reference*),
               [](const void* a, const void* b) {
                 return compare_reference(**static_cast<reference* const*>(a),
                                          **static_cast<reference* const*>(b));
               });
    // Final numbers follow the sorted order and are set before compute_labels, so that labels can
    // build on them.
    for (int i = 0; i < nreferences; i++)
      reference_hash_table[i]->set_number(i);
    compute_labels(reference_hash_table, nreferences);
  }
  if (outfp != stdout) {
    rewind(outfp);
    {
      // The inner block ends the state's life, and so writes its last group, before the citations
      // are dropped and the file is closed.
      label_processing_state state(citation, ncitations, stdout);
      for (int c; (c = getc(outfp)) != EOF;)
        state.process(c);
    }
    ncitations = 0;
    fclose(outfp);
    outfp = stdout;
  }
  if (nreferences > 0) {
    fputs(".]<\n", outfp);
    for (int i = 0; i < nreferences; i++) {
      reference* r = reference_hash_table[i];
      if (!sort_fields.empty())
        r->print_sort_key_comment(outfp);
      if (label_in_reference)
        output_label_string(*r, outfp);
      r->output(outfp);
      delete r;
      // Leaves a table of null slots at its current size, ready for the next store_reference.
      reference_hash_table[i] = nullptr;
    }
    fputs(".]>\n", outfp);
    nreferences = 0;
  }
  nstored = 0;
  // Comes last, after the markers and requests that read the labels have been written.
  clear_labels();
}

// Moves a final punctuation token from line to the end of punct: if '.' counts as punctuation, "as
// shown." leaves "as shown". Just one token is moved, and what punct already held is kept.
void split_punct(string& line, string& punct)
{
  const char* start = line.contents();
  const char* end = start + line.length();
  const char* last_token_start = nullptr;
  for (const char* p = start;;) {
    const char* s = p;
    if (p >= end)
      break;
    unsigned char c = static_cast<unsigned char>(*p);
    // Marker bytes are stepped over one at a time instead of being given to get_token.
    if (c >= PRE_LABEL_MARKER && c < LABEL_MARKER + N_LABEL_TYPES)
      p++;
    else if (!get_token(&p, end))
      break;
    last_token_start = s;
  }
  if (last_token_start == nullptr)
    return;
  if (lookup_token(last_token_start, end)->is_punct()) {
    // Copied before the line is shortened, since the range points into the line's own text.
    punct.append(last_token_start, int(end - last_token_start));
    line.set_length(int(last_token_start - start));
  }
}
