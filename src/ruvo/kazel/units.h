// Distances of the formatter: basic device units and the horizontal and
// vertical step counts derived from them.
#ifndef KAZEL_UNITS_H
#define KAZEL_UNITS_H

typedef int units;

// Device parameters, set at start-up from the device description (and
// defined there).
extern int units_per_inch;  // basic units per inch
extern int hresolution;     // horizontal step in basic units (1 until set)
extern int vresolution;     // vertical step in basic units (1 until set)
extern int sizescale;       // scaled points per point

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

class hunits {
public:
  int n = 0;  // count of horizontal steps

  constexpr hunits() = default;
  hunits(units x) : n(units_to_steps(x, hresolution)) {}
  units to_units() const { return wrapping_mul(n, hresolution); }
  bool is_zero() const { return n == 0; }

  hunits &operator+=(hunits h) { n = wrapping_add(n, h.n); return *this; }
  hunits &operator-=(hunits h) { n = wrapping_sub(n, h.n); return *this; }
  hunits &operator*=(int k) { n = wrapping_mul(n, k); return *this; }
  hunits &operator/=(int k) { n /= k; return *this; }

  static hunits from_steps(int steps) { hunits h; h.n = steps; return h; }
};

class vunits {
public:
  int n = 0;  // count of vertical steps

  constexpr vunits() = default;
  vunits(units x) : n(units_to_steps(x, vresolution)) {}
  units to_units() const { return wrapping_mul(n, vresolution); }
  bool is_zero() const { return n == 0; }

  vunits &operator+=(vunits v) { n = wrapping_add(n, v.n); return *this; }
  vunits &operator-=(vunits v) { n = wrapping_sub(n, v.n); return *this; }
  vunits &operator*=(int k) { n = wrapping_mul(n, k); return *this; }
  vunits &operator/=(int k) { n /= k; return *this; }

  static vunits from_steps(int steps) { vunits v; v.n = steps; return v; }
};

extern const hunits H0;
extern const vunits V0;

// Arithmetic on step counts, without overflow tests (results wrap).
inline hunits operator+(hunits a, hunits b) { return hunits::from_steps(wrapping_add(a.n, b.n)); }
inline hunits operator-(hunits a, hunits b) { return hunits::from_steps(wrapping_sub(a.n, b.n)); }
inline hunits operator-(hunits a) { return hunits::from_steps(wrapping_sub(0, a.n)); }
inline hunits operator*(hunits a, int k) { return hunits::from_steps(wrapping_mul(a.n, k)); }
inline hunits operator*(int k, hunits a) { return hunits::from_steps(wrapping_mul(a.n, k)); }
inline hunits operator/(hunits a, int k) { return hunits::from_steps(a.n / k); }
inline int operator/(hunits a, hunits b) { return a.n / b.n; }
inline bool operator==(hunits a, hunits b) { return a.n == b.n; }
inline bool operator!=(hunits a, hunits b) { return a.n != b.n; }
inline bool operator<(hunits a, hunits b) { return a.n < b.n; }
inline bool operator<=(hunits a, hunits b) { return a.n <= b.n; }
inline bool operator>(hunits a, hunits b) { return a.n > b.n; }
inline bool operator>=(hunits a, hunits b) { return a.n >= b.n; }

inline vunits operator+(vunits a, vunits b) { return vunits::from_steps(wrapping_add(a.n, b.n)); }
inline vunits operator-(vunits a, vunits b) { return vunits::from_steps(wrapping_sub(a.n, b.n)); }
inline vunits operator-(vunits a) { return vunits::from_steps(wrapping_sub(0, a.n)); }
inline vunits operator*(vunits a, int k) { return vunits::from_steps(wrapping_mul(a.n, k)); }
inline vunits operator*(int k, vunits a) { return vunits::from_steps(wrapping_mul(a.n, k)); }
inline vunits operator/(vunits a, int k) { return vunits::from_steps(a.n / k); }
inline int operator/(vunits a, vunits b) { return a.n / b.n; }
inline bool operator==(vunits a, vunits b) { return a.n == b.n; }
inline bool operator!=(vunits a, vunits b) { return a.n != b.n; }
inline bool operator<(vunits a, vunits b) { return a.n < b.n; }
inline bool operator<=(vunits a, vunits b) { return a.n <= b.n; }
inline bool operator>(vunits a, vunits b) { return a.n > b.n; }
inline bool operator>=(vunits a, vunits b) { return a.n >= b.n; }

// A distance whose step count is scale(n, x, y).
inline hunits scale(hunits h, units x, units y) { return hunits::from_steps(scale(h.n, x, y)); }
inline vunits scale(vunits v, units x, units y) { return vunits::from_steps(scale(v.n, x, y)); }

inline units points_to_units(int n) { return scale(n, units_per_inch, 72); }

#endif
