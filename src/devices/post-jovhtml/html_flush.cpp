// The end of a page: finding tables among its globs, then writing every
// glob in reading order.

#include <algorithm>
#include <utility>
#include <vector>

#include "html_printer.h"

void html_printer::flush_page()
{
  supress_sub_sup = 1;
  flush_sbuf();
  lookahead_for_tables();
  if (!text_written)
    page_text_size = body_size();
  flush_globs();
  // A table whose end the page lost (to a title or heading that took the
  // globs after it) ends with its page.  A paragraph or block open at the
  // page end goes on on the next page: a browser has no pages.
  shutdown_table();
  delete page_contents;
  page_contents = new page;
}

// The size of most of the page's characters (the smaller of equal
// shares): without a base size, text of that size is written plain and
// other sizes bigger or smaller than it, whatever size the page begins with.
int html_printer::body_size()
{
  std::vector<std::pair<int, long long>> shares;
  list &l = page_contents->glyphs;
  if (l.is_empty())
    return 0;
  l.start_from_head();
  do {
    const text_glob *g = l.get_data();
    if (!g->is_a_tag() && !g->is_a_line() && g->text_style.point_size > 0) {
      auto s = std::find_if(shares.begin(), shares.end(), [g](const auto &p) {
        return p.first == g->text_style.point_size;
      });
      if (s == shares.end())
        shares.emplace_back(g->text_style.point_size, g->text_length);
      else
        s->second += g->text_length;
    }
    l.move_right();
  } while (!l.is_equal_to_head());
  int size = 0;
  long long most = 0;
  for (const auto &[sz, n] : shares)
    if (n > most || (n == most && sz < size)) {
      size = sz;
      most = n;
    }
  return size;
}

void html_printer::flush_globs()
{
  list &l = page_contents->glyphs;
  if (l.is_empty())
    return;
  l.start_from_head();
  emitting = 1;
  do {
    text_glob *g = l.get_data();
    handle_state_assertion(g);
    if (g->is_a_tag())
      kazel_tag(g);
    else if (g->is_a_line())
      emit_line(g);
    else {
      as.check_sp(seen_space);
      as.check_br(seen_break);
      seen_space = 0;
      seen_break = 0;
      // The document's first line follows no break: the indent and
      // centring asked for before it take effect with it.
      if (!text_written)
        apply_pending_layout(end_tempindent > 0);
      text_written = 1;
      emit_html(g);
    }
    as.check_fi(fill_on);
    as.check_ce(end_center);
    if (!l.is_empty())
      l.move_right();
  } while (!l.is_empty() && !l.is_equal_to_head());
  emitting = 0;
}

int html_printer::calc_nf(text_glob *g, int nf)
{
  if (g != nullptr) {
    if (g->is_fi())
      return 0;
    if (g->is_nf())
      return 1;
  }
  return nf;
}

void html_printer::calc_po_in(text_glob *g, int nf)
{
  if (g->is_in())
    kazel_indent = g->get_arg();
  else if (g->is_po())
    pageoffset = g->get_arg();
  else if (g->is_ti()) {
    temp_indent = g->get_arg();
    end_tempindent = 2;
  }
  else if ((g->is_br() || (nf && g->is_eol())) && end_tempindent > 0)
    end_tempindent--;
}

int html_printer::is_line_start_tag(text_glob *g, int nf)
{
  return g->is_br() || (nf && g->is_eol());
}

void html_printer::update_min_max(colType type_of_col, int *minimum,
                                  int *maximum, text_glob *g)
{
  switch (type_of_col) {
  case col_tag:
    *minimum = g->minh;
    *maximum = g->maxh;
    break;
  case tab0_tag:
    *minimum = g->minh;
    break;
  default:
    break;
  }
}

// Inserts a tag in front of the glob; the cursor stays.
void html_printer::insert_tag_before(text_glob *where, const char *text)
{
  list &l = page_contents->glyphs;
  text_glob *orig = l.get_data();
  l.move_to(where);
  page_contents->insert_tag_before(string(text));
  l.move_to(orig);
}

void html_printer::insert_tab_ts(text_glob *where)
{
  insert_tag_before(where, "devtag:.tab-ts");
}

// Inserts the table end after the nearest text glob at or left of the
// cursor, but never in front of the table's start; the cursor stays.
void html_printer::insert_tab_te()
{
  list &l = page_contents->glyphs;
  text_glob *orig = l.get_data();
  while (l.get_data()->is_a_tag() && !l.get_data()->is_tab_ts()
         && !l.is_equal_to_head())
    l.move_left();
  page_contents->insert_tag(string("devtag:.tab-te"));
  l.move_to(orig);
}

// Ends the open table before the glob at the cursor and hands the table
// to its start; the cursor is left one glob before, so that the walk
// sees the current glob again.
void html_printer::add_table_end(html_table **collected,
                                 text_glob *start_of_table)
{
  list &l = page_contents->glyphs;
  l.move_left();
  insert_tab_te();
  start_of_table->remember_table(*collected);
  *collected = new html_table(&html, -1);
}

void html_printer::remove_tabs()
{
  list &l = page_contents->glyphs;
  if (l.is_equal_to_tail())
    return;
  text_glob *first = nullptr;
  for (;;) {
    text_glob *g = l.get_data();
    if (g->is_tab()) {
      bool was_tail = l.is_equal_to_tail();
      l.sub_move_right();
      if (l.is_empty() || was_tail)
        break;
      continue;
    }
    if (first == nullptr)
      first = g;
    if (g->is_eol() || l.is_equal_to_tail())
      break;
    l.move_right();
  }
  if (first != nullptr)
    l.move_to(first);
  else if (!l.is_empty())
    l.start_from_tail();
}

void html_printer::remove_courier_tabs()
{
  list &l = page_contents->glyphs;
  if (l.is_empty())
    return;
  int nf = 0;
  bool line_start = true;
  l.start_from_head();
  do {
    text_glob *g = l.get_data();
    handle_state_assertion(g);
    nf = calc_nf(g, nf);
    if (line_start) {
      line_start = false;
      if (nf && is_courier_until_eol()) {
        remove_tabs();
        if (l.is_empty())
          return;
        g = l.get_data();
      }
    }
    if (is_line_start_tag(g, nf))
      line_start = true;
    l.move_right();
  } while (!l.is_equal_to_head());
}

void html_printer::insert_tab_0(text_glob *where)
{
  insert_tag_before(where, "devtag:tab0");
}

void html_printer::insert_tab0_foreach_tab()
{
  list &l = page_contents->glyphs;
  if (l.is_empty())
    return;
  int nf = 0;
  bool seen_tab = false;
  bool seen_col = false;
  l.start_from_head();
  // The page's first line begins at what it holds, after the tags of the
  // state it begins in.
  text_glob *start_of_line = nullptr;
  bool at_end = false;
  while (!at_end) {
    text_glob *g = l.get_data();
    handle_state_assertion(g);
    nf = calc_nf(g, nf);
    if (start_of_line == nullptr && g->is_line_content())
      start_of_line = g;
    if (g->is_tab())
      seen_tab = true;
    if (g->is_col())
      seen_col = true;
    if (is_line_start_tag(g, nf)) {
      // The next line begins after any further break, end-of-line and
      // tab stop tags.
      do {
        l.move_right();
        at_end = l.is_equal_to_head();
        g = l.get_data();
        if (!at_end) {
          handle_state_assertion(g);
          nf = calc_nf(g, nf);
        }
      } while (!at_end && (is_line_start_tag(g, nf) || g->is_ta()));
      if (seen_tab && !seen_col && start_of_line != nullptr)
        insert_tab_0(start_of_line);
      start_of_line = at_end ? nullptr : g;
      seen_tab = seen_col = false;
      continue;
    }
    l.move_right();
    at_end = l.is_equal_to_head();
  }
  if (seen_tab && !seen_col && start_of_line != nullptr)
    insert_tab_0(start_of_line);
}

void html_printer::lookahead_for_tables()
{
  remove_courier_tabs();
  insert_tab0_foreach_tab();
  list &l = page_contents->glyphs;
  int old_pageoffset = pageoffset;
  html_table *collected = new html_table(&html, -1);
  if (!l.is_empty()) {
    text_glob *start_of_line = nullptr;
    text_glob *start_of_table = nullptr;
    text_glob *last = nullptr;
    colType type_of_col = none;
    int found_col = 0;
    int ncol = 0, colmin = 0, colmax = 0;
    char align = 'L';
    const char *tab_defs = nullptr;
    int nf = 0;

    // A table that ends before the glob at the cursor.  When it ends in
    // the middle of a line, the next table can begin only on a later line:
    // the start of this one lies before the end just written.
    auto end_table = [&]() {
      if (l.get_data() != start_of_line)
        start_of_line = nullptr;
      add_table_end(&collected, start_of_table);
      start_of_table = nullptr;
      last = nullptr;
    };
    auto begin_line = [&](text_glob *g) {
      start_of_line = g;
      ncol = 0;
      if (found_col)
        last = g;
      found_col = 0;
    };

    // The page's first line begins at what it holds, after the tags of the
    // state it begins in (and any break).
    bool first_line = true;
    l.start_from_head();
    text_glob *g = l.get_data();
    while (g != nullptr) {
      if (first_line && g->is_line_content()) {
        first_line = false;
        if (start_of_line == nullptr)
          begin_line(g);
      }
      nf = calc_nf(g, nf);
      calc_po_in(g, nf);
      if (g->is_col()) {
        if (type_of_col == tab_tag && start_of_table != nullptr) {
          end_table();
          if (tab_defs != nullptr)
            collected->tab_stops->init(tab_defs);
        }
        type_of_col = col_tag;
        found_col = 1;
        ncol = g->get_arg();
        align = 'L';
        colmin = colmax = 0;
      }
      else if (g->is_tab()) {
        // The stops make the columns, whatever the text in them: text
        // wider than its column on the character grid is no reason to end
        // the table, a browser widens the column.
        type_of_col = tab_tag;
        int stop = g->get_tab_args(&align);
        if (align != 'R' && align != 'C')
          align = 'L';
        ncol = collected->find_tab_column(stop);
        colmin = ncol > 1 ? collected->column_start(ncol) : stop;
        colmin += pageoffset + get_kazel_indent();
        colmax = collected->column_start(ncol + 1);
        if (colmax > 0)
          colmax += pageoffset + get_kazel_indent();
      }
      else if (g->is_tab0()) {
        if (type_of_col == col_tag && start_of_table != nullptr)
          end_table();
        if (tab_defs != nullptr)
          collected->tab_stops->init(tab_defs);
        type_of_col = tab0_tag;
        ncol = 1;
        align = 'L';
        colmin = 0;
        colmax = collected->column_start(2) + pageoffset + get_kazel_indent();
      }
      else if (!g->is_a_tag())
        update_min_max(type_of_col, &colmin, &colmax, g);

      if ((g->is_col() || g->is_tab() || g->is_tab0())
          && start_of_line != nullptr && start_of_table == nullptr) {
        text_glob *here = l.get_data();
        insert_tab_ts(start_of_line);
        l.move_to(start_of_line);
        l.move_left();
        start_of_table = l.get_data();
        l.move_to(here);
        start_of_line = nullptr;
      }
      else if (g->is_ce() && start_of_table != nullptr)
        end_table();
      else if (g->is_ta()) {
        tab_defs = g->text_string;
        if (type_of_col == col_tag)
          collected->tab_stops->check_init(tab_defs);
        if (!collected->tab_stops->compatible(tab_defs)) {
          if (start_of_table != nullptr) {
            end_table();
            type_of_col = none;
          }
          collected->tab_stops->init(tab_defs);
        }
      }

      if ((!g->is_a_tag() || g->is_tab()) && start_of_table != nullptr
          && (ncol == 0
              || !collected->add_column(ncol, colmin, colmax, align))) {
        end_table();
        type_of_col = none;
      }

      g = l.move_right_get_data();
      handle_state_assertion(g);
      if (g == nullptr) {
        if (found_col) {
          last = nullptr;
          found_col = 0;
        }
      }
      else if (is_line_start_tag(g, nf)) {
        while (g != nullptr && is_line_start_tag(g, nf)) {
          g = l.move_right_get_data();
          handle_state_assertion(g);
          nf = calc_nf(g, nf);
        }
        begin_line(g);
      }
    }
    if (start_of_table != nullptr) {
      if (last != nullptr)
        l.move_to(last);
      else
        l.start_from_head();
      add_table_end(&collected, start_of_table);
    }
  }
  delete collected;
  pageoffset = old_pageoffset;
  kazel_indent = 0;
  temp_indent = 0;
  end_tempindent = 0;
}
