// Distances of the formatter: basic device units and the horizontal and
// vertical step counts derived from them.
#ifndef KAZEL_UNITS_H
#define KAZEL_UNITS_H

#include "font.h"

// Basic units of the device: device_desc.res per inch.  Horizontal and
// vertical distances count steps of device_desc.hor and device_desc.vert
// basic units (both 1 until the device description is read).
typedef int units;

// n * x / y, truncated toward zero; needs x >= 0 and y > 0.  A result
// outside the int range is reported as a numeric overflow and clamped.
units scale(units n, units x, units y);

// Unchecked int arithmetic that wraps instead of being undefined.
inline int wrapping_add(int a, int b) { return int(unsigned(a) + unsigned(b)); }
inline int wrapping_sub(int a, int b) { return int(unsigned(a) - unsigned(b)); }
inline int wrapping_mul(int a, int b) { return int(unsigned(a) * unsigned(b)); }

// Basic units to a count of steps of size `res`, to the nearest step; an
// exact half step goes toward zero.
inline int units_to_steps(units x, int res)
{
  if (res == 1)
    return x;
  long long half = res / 2 - 1;
  if (x >= 0)
    return int((x + half) / res);
  return int(-((-(long long)x + half) / res));
}

// What hunits and vunits share: a count of steps and the arithmetic on it,
// without overflow tests (results wrap).  The operators are found through
// either distance type and convert a plain number of basic units.
template <class D>
class step_count {
public:
  int n = 0;  // count of steps

  bool is_zero() const { return n == 0; }
  static D from_steps(int steps)
  {
    D d;
    d.n = steps;
    return d;
  }

  D &operator+=(D d)
  {
    n = wrapping_add(n, d.n);
    return self();
  }
  D &operator-=(D d)
  {
    n = wrapping_sub(n, d.n);
    return self();
  }
  D &operator*=(int k)
  {
    n = wrapping_mul(n, k);
    return self();
  }
  D &operator/=(int k)
  {
    n /= k;
    return self();
  }

  friend D operator+(D a, D b) { return from_steps(wrapping_add(a.n, b.n)); }
  friend D operator-(D a, D b) { return from_steps(wrapping_sub(a.n, b.n)); }
  friend D operator-(D a) { return from_steps(wrapping_sub(0, a.n)); }
  friend D operator*(D a, int k) { return from_steps(wrapping_mul(a.n, k)); }
  friend D operator*(int k, D a) { return from_steps(wrapping_mul(a.n, k)); }
  friend D operator/(D a, int k) { return from_steps(a.n / k); }
  friend int operator/(D a, D b) { return a.n / b.n; }
  friend bool operator==(D a, D b) { return a.n == b.n; }
  friend bool operator!=(D a, D b) { return a.n != b.n; }
  friend bool operator<(D a, D b) { return a.n < b.n; }
  friend bool operator<=(D a, D b) { return a.n <= b.n; }
  friend bool operator>(D a, D b) { return a.n > b.n; }
  friend bool operator>=(D a, D b) { return a.n >= b.n; }

private:
  D &self() { return static_cast<D &>(*this); }
};

// A horizontal distance in steps of device_desc.hor basic units.
class hunits : public step_count<hunits> {
public:
  constexpr hunits() = default;
  hunits(units x) { n = units_to_steps(x, device_desc.hor); }
  units to_units() const { return wrapping_mul(n, device_desc.hor); }
};

// A vertical distance in steps of device_desc.vert basic units.
class vunits : public step_count<vunits> {
public:
  constexpr vunits() = default;
  vunits(units x) { n = units_to_steps(x, device_desc.vert); }
  units to_units() const { return wrapping_mul(n, device_desc.vert); }
};

extern const hunits H0;  // zero distances (defined in units.cpp)
extern const vunits V0;

// A distance whose step count is scale(n, x, y).
inline hunits scale(hunits h, units x, units y)
{
  return hunits::from_steps(scale(h.n, x, y));
}
inline vunits scale(vunits v, units x, units y)
{
  return vunits::from_steps(scale(v.n, x, y));
}

inline units points_to_units(int n) { return scale(n, device_desc.res, 72); }

#endif
