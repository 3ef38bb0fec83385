// The counted byte string.  Every (re)allocation makes room for twice the
// length needed at that moment.

#include <limits.h>
#include <string.h>

#include "lib.h"
#include "stringclass.h"

namespace {

// The capacity allocated for a need of n bytes.
int capacity_for(int n)
{
  // The bound keeps the doubling below from overflowing int.
  vemta_assert(n >= 0 && n <= INT_MAX / 2);
  return n * 2;
}

// A need of zero gives a null pointer and size 0, so an empty string need not own memory.
char* salloc(int n, int* sizep)
{
  if (n == 0) {
    *sizep = 0;
    return nullptr;
  }
  *sizep = capacity_for(n);
  return new char[*sizep];
}

void sfree(char* p, int)
{
  delete[] p;
}

// For assignment: the old bytes are lost if the buffer is too small, as it is freed before the new
// one is made.
char* sfree_alloc(char* p, int oldsz, int n, int* sizep)
{
  if (oldsz >= n) {
    *sizep = oldsz;
    return p;
  }
  sfree(p, oldsz);
  return salloc(n, sizep);
}

// For growth: the first oldlen bytes are carried over. Going from a full 4 bytes to 5 allocates
// 10, so the next five single-byte appends need no new buffer.
char* srealloc(char* p, int oldsz, int oldlen, int n, int* sizep)
{
  if (oldsz >= n) {
    *sizep = oldsz;
    return p;
  }
  if (n == 0) {
    sfree(p, oldsz);
    *sizep = 0;
    return nullptr;
  }
  *sizep = capacity_for(n);
  char* q = new char[*sizep];
  if (oldlen != 0)
    memcpy(q, p, oldlen);
  sfree(p, oldsz);
  return q;
}

int c_length(const char* p)
{
  return p == nullptr ? 0 : int(strlen(p));
}

}  // namespace

string::string() : ptr(nullptr), len(0), sz(0) {}

string::string(const char* p, int n) : len(n)
{
  vemta_assert(n >= 0);
  ptr = salloc(n, &sz);
  if (n != 0)
    memcpy(ptr, p, n);
}

string::string(const char* p) : string(p, c_length(p)) {}

string::string(char c) : len(1)
{
  ptr = salloc(1, &sz);
  *ptr = c;
}

string::string(const string& s) : string(s.ptr, s.len) {}

string::string(const char* s1, int n1, const char* s2, int n2)
{
  // Written as a subtraction so that the test itself cannot overflow.
  vemta_assert(n1 >= 0 && n2 >= 0 && n1 <= INT_MAX - n2);
  len = n1 + n2;
  ptr = salloc(len, &sz);
  if (n1 != 0)
    memcpy(ptr, s1, n1);
  if (n2 != 0)
    memcpy(ptr + n1, s2, n2);
}

string::~string()
{
  sfree(ptr, sz);
}

string& string::operator=(const string& s)
{
  // Self-assignment would hand memcpy overlapping ranges.
  if (this != &s) {
    ptr = sfree_alloc(ptr, sz, s.len, &sz);
    len = s.len;
    if (len != 0)
      memcpy(ptr, s.ptr, len);
  }
  return *this;
}

string& string::operator=(const char* p)
{
  // Null releases the buffer, whereas an empty text only sets the length to 0 and keeps the
  // capacity.
  if (p == nullptr) {
    sfree(ptr, sz);
    ptr = nullptr;
    len = sz = 0;
    return *this;
  }
  int n = int(strlen(p));
  ptr = sfree_alloc(ptr, sz, n, &sz);
  len = n;
  if (n != 0)
    memcpy(ptr, p, n);
  return *this;
}

string& string::operator=(char c)
{
  ptr = sfree_alloc(ptr, sz, 1, &sz);
  len = 1;
  *ptr = c;
  return *this;
}

// Takes over the buffer of s without copying and leaves s empty but usable. Moving a string to
// itself must do nothing, or its own buffer would be freed.
void string::move(string& s)
{
  if (this == &s)
    return;
  sfree(ptr, sz);
  ptr = s.ptr;
  len = s.len;
  sz = s.sz;
  s.ptr = nullptr;
  s.len = s.sz = 0;
}

// Makes room for one more byte but leaves len as it was.
void string::grow1()
{
  ptr = srealloc(ptr, sz, len, len + 1, &sz);
}

void string::append(const char* p, int n)
{
  if (n <= 0)
    return;
  vemta_assert(n <= INT_MAX - len);
  int newlen = len + n;
  ptr = srealloc(ptr, sz, len, newlen, &sz);
  memcpy(ptr + len, p, n);
  len = newlen;
}

string& string::operator+=(const char* p)
{
  append(p, c_length(p));
  return *this;
}

string& string::operator+=(const string& s)
{
  if (this == &s) {
    // The bytes must survive the reallocation of our own buffer.
    string copy(s);
    append(copy.ptr, copy.len);
  } else
    append(s.ptr, s.len);
  return *this;
}

// Growing leaves the added bytes uninitialised; shrinking keeps the capacity.
void string::set_length(int n)
{
  vemta_assert(n >= 0);
  if (n > sz)
    ptr = srealloc(ptr, sz, len, n, &sz);
  len = n;
}

int string::search(char c) const
{
  if (ptr == nullptr)
    return -1;
  const char* p = static_cast<const char*>(memchr(ptr, c, len));
  return p == nullptr ? -1 : int(p - ptr);
}

// Copies the text into new[] memory that the caller owns, dropping every NUL on the way. A string
// ended by an explicit NUL therefore comes out with a single terminator.
char* string::extract() const
{
  char* result = new char[len + 1];
  char* q = result;
  for (int i = 0; i < len; i++)
    if (ptr[i] != '\0')
      *q++ = ptr[i];
  *q = '\0';
  return result;
}

// Trims blanks at both ends. For " ab " k goes from 3 to 2 at the tail, then to 1 as start passes
// the leading blank, so k + 1 = 2 bytes are kept.
void string::remove_spaces()
{
  int k = len - 1;
  while (k >= 0 && ptr[k] == ' ')
    k--;
  const char* start = ptr;
  // With k at 0 the sole remaining byte is not a blank, so there is nothing to skip. With k above
  // 0 the byte at k stops the loop.
  if (k > 0)
    for (; *start == ' '; start++)
      k--;
  if (k + 1 == len)
    return;
  if (k >= 0) {
    // The new buffer has the old capacity, so sz stays true.
    char* q = new char[sz];
    memcpy(q, start, k + 1);
    sfree(ptr, sz);
    ptr = q;
    len = k + 1;
  } else {
    sfree(ptr, sz);
    ptr = nullptr;
    len = sz = 0;
  }
}

string string::substring(int i, int n) const
{
  vemta_assert(i >= 0 && n >= 0 && i + n <= len);
  return string(ptr + i, n);
}

string operator+(const string& s1, const string& s2)
{
  return string(s1.ptr, s1.len, s2.ptr, s2.len);
}

string operator+(const string& s1, const char* p)
{
  return string(s1.ptr, s1.len, p, c_length(p));
}

string operator+(const char* p, const string& s2)
{
  return string(p, c_length(p), s2.ptr, s2.len);
}

string operator+(const string& s1, char c)
{
  return string(s1.ptr, s1.len, &c, 1);
}

string operator+(char c, const string& s2)
{
  return string(&c, 1, s2.ptr, s2.len);
}

int operator==(const string& s1, const string& s2)
{
  // The length test keeps null pointers of empty strings away from memcmp.
  return s1.len == s2.len && (s1.len == 0 || memcmp(s1.ptr, s2.ptr, s1.len) == 0);
}

int operator!=(const string& s1, const string& s2)
{
  return !(s1 == s2);
}

namespace {

// Negative, zero or positive as s1 orders before, with or after s2.
int compare(const char* p1, int n1, const char* p2, int n2)
{
  int n = n1 < n2 ? n1 : n2;
  int r = n == 0 ? 0 : memcmp(p1, p2, n);
  // When the common part is equal the shorter string comes first: "ab" against "abc" gives 2 - 3 =
  // -1.
  return r != 0 ? r : n1 - n2;
}

}  // namespace

int operator<(const string& s1, const string& s2)
{
  return compare(s1.ptr, s1.len, s2.ptr, s2.len) < 0;
}

int operator<=(const string& s1, const string& s2)
{
  return compare(s1.ptr, s1.len, s2.ptr, s2.len) <= 0;
}

int operator>(const string& s1, const string& s2)
{
  return compare(s1.ptr, s1.len, s2.ptr, s2.len) > 0;
}

int operator>=(const string& s1, const string& s2)
{
  return compare(s1.ptr, s1.len, s2.ptr, s2.len) >= 0;
}

// Goes by the counted length, so NUL bytes are written too.
void put_string(const string& s, FILE* fp)
{
  const char* p = s.contents();
  for (int i = 0; i < s.length(); i++)
    putc(p[i], fp);
}

string as_string(int n)
{
  // The copy is needed because i_to_a reuses one static buffer for each call.
  return string(i_to_a(n));
}
