// Labels of references: tentative labels shared through the label table,
// final labels with serials, the author lists and the merging of the
// labels of adjacent citations.

#include <string.h>

#include "label.h"
#include "token.h"

// Finds which references share a tentative label, then gives them final labels, author lists and
// merged citation labels. Label texts lie end to end in label_pool, and the records in a hash
// table refer to them by offset, so the pool may grow. A reference first registers through
// pre_compute_label, which counts it in total; compute_labels then settles which authors must be
// shown and calls compute_label, which uses the record and advances its count. The order matters
// because the author text is built once and kept. The merging methods work on finished labels.
string label_pool;

namespace {

// Open addressing, probed downwards with wrap-around. At most half of the slots stay in use, so a
// probe meets a null slot and ends.
label_info** label_table = nullptr;
int label_table_size = 17;
int label_table_used = 0;

unsigned label_slot(const char* s, int len, int size)
{
  return hash_string(s, len) % unsigned(size);
}

// Makes no check for an equal label, so it suits only the move to a larger table, whose records
// are already distinct.
void insert_label(label_info** table, int size, label_info* lp)
{
  int i = int(label_slot(label_pool.contents() + lp->start, lp->length, size));
  while (table[i] != nullptr)
    i = i == 0 ? size - 1 : i - 1;
  table[i] = lp;
}

}  // namespace

// Not a mere query: a call counts one more reference in total. The record stays valid when the
// table grows, since only pointers are moved, and lasts until clear_labels.
label_info* lookup_label(const string& label)
{
  if (label_table == nullptr)
    label_table = new label_info*[size_t(label_table_size)]();
  int i = int(label_slot(label.contents(), label.length(), label_table_size));
  for (; label_table[i] != nullptr;
       i = i == 0 ? label_table_size - 1 : i - 1) {
    label_info* lp = label_table[i];
    // An empty text has no contents to compare.
    if (lp->length == label.length()
        && (lp->length == 0
            || memcmp(label_pool.contents() + lp->start, label.contents(),
                      size_t(lp->length)) == 0)) {
      lp->total += 1;
      return lp;
    }
  }
  // The old pool length is the offset of the new text, so the record is made before the text is
  // appended.
  label_info* lp = new label_info{label_pool.length(), label.length(), 0, 1};
  label_pool += label;
  label_table[i] = lp;
  // With 17 slots, the ninth label gives 18 > 17 and moves the table to the next size.
  if (2 * ++label_table_used > label_table_size) {
    int new_size = next_size(label_table_size);
    label_info** new_table = new label_info*[size_t(new_size)]();
    for (int j = 0; j < label_table_size; j++)
      if (label_table[j] != nullptr)
        insert_label(new_table, new_size, label_table[j]);
    delete[] label_table;
    label_table = new_table;
    label_table_size = new_size;
  }
  return lp;
}

// Frees the records, so a label_ptr obtained earlier must not be used afterwards. The slot array
// keeps its size.
void clear_labels()
{
  if (label_table != nullptr)
    for (int i = 0; i < label_table_size; i++) {
      delete label_table[i];
      label_table[i] = nullptr;
    }
  label_table_used = 0;
  label_pool.clear();
}

void reference::pre_compute_label()
{
  if (parsed_label == nullptr
      || !(parsed_label->analyze() & CONTAINS_VARIABLE))
    return;
  // This text is only the key for the table; compute_label overwrites it.
  label.clear();
  substring_position pos;
  parsed_label->evaluate(1, *this, label, pos);
  label_ptr = lookup_label(label);
}

void reference::compute_label()
{
  label.clear();
  separator_pos.clear();
  if (parsed_label != nullptr)
    parsed_label->evaluate(0, *this, label, separator_pos);
  if (short_label_flag && parsed_short_label != nullptr) {
    short_label.clear();
    short_separator_pos.clear();
    parsed_short_label->evaluate(0, *this, short_label, short_separator_pos);
  }
  if (date_as_label) {
    // Collected apart, because the expression may read the date while it is being evaluated.
    string new_date;
    substring_position pos;
    if (parsed_date_label != nullptr)
      parsed_date_label->evaluate(0, *this, new_date, pos);
    set_date(new_date);
  }
  // Raised only after the label, short label and date are evaluated, so all three see the same
  // serial. Three references sharing a record see 0, 1 and 2, which type 'a' prints as a, b and c.
  if (label_ptr != nullptr)
    label_ptr->count += 1;
}

void reference::immediate_compute_label()
{
  // Makes star_expr yield its operand even if no other reference has shared the label so far.
  if (label_ptr != nullptr)
    label_ptr->total = 2;
  compute_label();
}

const string& reference::get_label(label_type type) const
{
  return type == SHORT_LABEL && short_label_flag ? short_label : label;
}

const substring_position& reference::get_separator_pos(label_type type) const
{
  return type == SHORT_LABEL && short_label_flag ? short_separator_pos
                                                 : separator_pos;
}

int reference::get_nauthors() const
{
  // Negative means not counted yet.
  if (nauthors < 0) {
    const char* end;
    int n = 0;
    while (get_author(n, &end) != nullptr)
      n++;
    nauthors = n;
  }
  return nauthors;
}

void reference::need_author(int i)
{
  if (i > last_needed_author)
    last_needed_author = i;
}

const char* reference::get_authors(const char** endp)
{
  if (!computed_authors) {
    computed_authors = 1;
    authors.clear();
    int na = get_nauthors();
    for (int i = 0; i < na; i++) {
      const char* end;
      const char* start = last_name_unambiguous.get(i)
                              ? get_author_last_name(i, &end)
                              : get_author(i, &end);
      vemta_assert(start != nullptr);
      authors.append(start, int(end - start));
      // Stops after the last needed author if at least et_al_min_elide authors are left over. With
      // a minimum of 2, a total of 3 and last_needed_author 0, three authors pass (0 + 2 < 3) and
      // two do not.
      if (i == last_needed_author && !et_al.empty() && et_al_min_elide > 0
          && last_needed_author + et_al_min_elide < na
          && na >= et_al_min_total) {
        authors += et_al;
        break;
      }
      if (i < na - 1) {
        if (na == 2)
          authors += join_authors_exactly_two;
        else if (i < na - 2)
          authors += join_authors_default;
        else
          authors += join_authors_last_two;
      }
    }
  }
  *endp = authors.contents() + authors.length();
  return authors.contents();
}

namespace {

// The sort key's last name (ssi 0) or whole name (ssi -1) of author i
// agree in both references.
bool same_name(const reference* r1, const reference* r2, int i, int ssi)
{
  const char *e1, *e2;
  const char* s1 = r1->get_sort_field(0, i, ssi, &e1);
  const char* s2 = r2->get_sort_field(0, i, ssi, &e2);
  if (s1 == nullptr || s2 == nullptr)
    return s1 == s2;
  return e1 - s1 == e2 - s2 && memcmp(s1, s2, size_t(e1 - s1)) == 0;
}

// Takes sorted references that agree in their authors before i. Runs with the same last name are
// split into runs with the same whole name, and each of those is examined again for author i + 1.
void consider_authors(reference** start, reference** end, int i)
{
  if (start >= end)
    return;
  reference** p = start;
  if ((*p)->get_nauthors() <= i) {
    while (p < end && (*p)->get_nauthors() <= i)
      p++;
    // Some references end before author i and others go on, so an "et al" must not hide the
    // authors before it.
    if (p < end && i > 0)
      for (reference** q = start; q < end; q++)
        (*q)->need_author(i - 1);
    start = p;
  }
  while (p < end) {
    reference** group_start = p;
    reference** last_subgroup_start = p;
    int nsubgroups = 0;
    while (p < end && same_name(*group_start, *p, i, 0)) {
      reference** sub_start = p;
      while (p < end && same_name(*sub_start, *p, i, -1))
        p++;
      consider_authors(sub_start, p, i + 1);
      last_subgroup_start = sub_start;
      nsubgroups++;
    }
    // One whole name behind this last name: the last name alone will do at this position.
    if (nsubgroups == 1)
      for (reference** q = group_start; q < p; q++)
        (*q)->set_last_name_unambiguous(i);
    // False only when the whole range is one subgroup; otherwise author i tells references apart
    // and must be shown.
    if (last_subgroup_start != start || p < end)
      for (reference** q = group_start; q < p; q++)
        (*q)->need_author(i);
  }
}

}  // namespace

void compute_labels(reference** v, int n)
{
  // Groups are found as runs of neighbours, which needs references sorted by author first. This
  // must precede compute_label, as get_authors keeps its first result.
  if (parsed_label != nullptr && (parsed_label->analyze() & CONTAINS_AT)
      && sort_fields.length() >= 2 && sort_fields[0] == 'A'
      && sort_fields[1] == '+')
    consider_authors(v, v + n, 0);
  for (int i = 0; i < n; i++)
    v[i]->compute_label();
}

// Returns how many references of v were merged into result, after this one; on 0 result is
// untouched.
int reference::merge_labels(reference** v, int n, label_type type,
                            string& result) const
{
  return abbreviate_label_ranges ? merge_labels_by_number(v, n, type, result)
                                 : merge_labels_by_parts(v, n, type, result);
}

int reference::merge_labels_by_number(reference** v, int n, label_type type,
                                      string& result) const
{
  // A range takes at least three references. Number 3 followed by 4, 5, 6 and 9 returns 3 and
  // joins the labels of 3 and 6.
  if (n <= 1)
    return 0;
  int num = get_number();
  if (v[0]->get_number() != num + 1 || v[1]->get_number() != num + 2)
    return 0;
  int i = 2;
  while (i < n && v[i]->get_number() == num + i + 1)
    i++;
  result = get_label(type);
  result += label_range_indicator;
  result += v[i - 1]->get_label(type);
  return i;
}

// Joins labels equal up to their separator. With ", " as separate_label_second_parts, "Smith 1990"
// and "Smith 1991", separated at offset 5, give "Smith 1990, 1991".
int reference::merge_labels_by_parts(reference** v, int n, label_type type,
                                     string& result) const
{
  const string& lb = get_label(type);
  const substring_position& sp = get_separator_pos(type);
  if (n <= 0 || sp.start < 0)
    return 0;
  int i = 0;
  for (; i < n; i++) {
    const string& lb2 = v[i]->get_label(type);
    const substring_position& sp2 = v[i]->get_separator_pos(type);
    if (sp2.start != sp.start || lb2.length() < sp.start
        || memcmp(lb.contents(), lb2.contents(), size_t(sp.start)) != 0)
      break;
    if (i == 0)
      result = lb;
    result += separate_label_second_parts;
    int from = sp2.start + sp2.length;
    result.append(lb2.contents() + from, lb2.length() - from);
  }
  return i;
}
