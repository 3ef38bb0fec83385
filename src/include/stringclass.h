// A counted byte string: may hold NUL bytes, is not NUL-terminated.
#ifndef VEMTA_STRINGCLASS_H
#define VEMTA_STRINGCLASS_H

#include <stdio.h>

#include "lib.h"

// Holds a value as the first len bytes at ptr, with sz as the room that appending a character
// checks before it writes. That append stores in place while len is below sz and calls grow1 first
// otherwise. Since a NUL is ordinary data, readers must pair contents() with length() or use the
// checked operator[].
class string {
public:
  string();
  string(const char* p, int n);
  string(const char* p);
  string(char c);
  string(const string& s);
  string(const char* s1, int n1, const char* s2, int n2);
  ~string();

  string& operator=(const string& s);
  string& operator=(const char* p);
  string& operator=(char c);
  void move(string& s);

  string& operator+=(const string& s);
  string& operator+=(const char* p);
  string& operator+=(char c);
  void append(const char* p, int n);

  int length() const { return len; }
  int empty() const { return len == 0; }
  const char* contents() const { return ptr; }
  char operator[](int i) const;
  char& operator[](int i);

  void set_length(int n);
  // Only the length drops; ptr and sz stay, so later appends can refill the same room.
  void clear() { len = 0; }
  int search(char c) const;
  char* extract() const;  // NUL bytes left out; new[], owned by the caller
  void remove_spaces();
  string substring(int i, int n) const;

  friend string operator+(const string& s1, const string& s2);
  friend string operator+(const string& s1, const char* p);
  friend string operator+(const char* p, const string& s1);
  friend string operator+(const string& s1, char c);
  friend string operator+(char c, const string& s1);
  friend int operator==(const string& s1, const string& s2);
  friend int operator!=(const string& s1, const string& s2);
  friend int operator<(const string& s1, const string& s2);
  friend int operator<=(const string& s1, const string& s2);
  friend int operator>(const string& s1, const string& s2);
  friend int operator>=(const string& s1, const string& s2);

private:
  char* ptr;
  int len;
  int sz;

  void grow1();
};

inline char string::operator[](int i) const
{
  vemta_assert(i >= 0 && i < len);
  return ptr[i];
}

inline char& string::operator[](int i)
{
  // An index equal to len fails too, so an empty string has no valid index and this cannot be used
  // to append.
  vemta_assert(i >= 0 && i < len);
  return ptr[i];
}

inline string& string::operator+=(char c)
{
  // With len and sz both 4, ptr[4] lies past the room, so grow1 has to come before the store.
  if (len >= sz)
    grow1();
  ptr[len++] = c;
  return *this;
}

void put_string(const string& s, FILE* fp);
string as_string(int n);

#endif
