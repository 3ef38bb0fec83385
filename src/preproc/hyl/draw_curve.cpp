// Arcs, circles and the two kinds of curves, drawn as runs of short lines.

#include <math.h>

#include <vector>

#include "hyl.h"

namespace {

const int MAXPOINTS = 200;  // curve arrays, used from index 1 to n + 1
// Steps of one arc or one B-spline segment at most (far beyond any real
// picture: a segment of a thousand inches), so that absurd coordinates
// cannot keep the program busy for hours.
const int MAXSTEPS = 1 << 24;

void HGArc(int cx, int cy, int px, int py, int angle)
{
  double xs = px - cx, ys = py - cy;
  double r = (1.0 + hypot(xs, ys) / res) * 64.0;
  int m;
  frexp(r, &m);
  int mask = 1;
  while (mask < m)
    mask <<= 1;
  mask--;
  double epsilon = 1.0 / r;
  int steps = to_int(angle == 0 ? 2 * M_PI * r : angle * 2 * M_PI * r / 360.0);
  if (steps > MAXSTEPS)
    steps = MAXSTEPS;
  HGtline(px, py);
  continuation cont;
  while (--steps >= 0) {
    xs += epsilon * ys;
    int x = cx + to_int(xs + 0.5);
    ys -= epsilon * xs;
    int y = cy + to_int(ys + 0.5);
    if ((steps & mask) == 0) {
      HGtline(x, y);
      cont.step();
    }
  }
}

// The B-spline whose control points are 1 to n.
void vuxcurve(int* x, int* y, int n)
{
  if (x[1] == x[n] && y[1] == y[n]) {
    x[0] = x[n - 1];
    y[0] = y[n - 1];
    x[n + 1] = x[2];
    y[n + 1] = y[2];
  } else {
    x[0] = x[1];
    y[0] = y[1];
    x[n + 1] = x[n];
    y[n + 1] = y[n];
  }
  tmove2((x[0] + x[1]) / 2, (y[0] + y[1]) / 2);
  continuation cont;
  for (int i = 0; i < n; i++) {
    int w = to_int(hypot(x[i + 1] - x[i], y[i + 1] - y[i]));
    int t = to_int(hypot(x[i + 2] - x[i + 1], y[i + 2] - y[i + 1]));
    int segments = to_int((double(w) + t) / res * 64.0);
    if (segments > MAXSTEPS / 64)
      segments = MAXSTEPS / 64;
    for (int k = 1; k < segments; k++) {
      double u = double(k) / segments;
      double a = u * u;
      double b = a + 1.0 - 2 * u;
      double c = 2.0 - (b + a);
      int px = (to_int(a * x[i + 2] + c * x[i + 1] + b * x[i]) + 1) / 2;
      int py = (to_int(a * y[i + 2] + c * y[i + 1] + b * y[i]) + 1) / 2;
      HGtline(px, py);
      cont.step();
    }
  }
}

// Interval lengths h[i] between points i and i + 1, for i from 1 to n - 1.
void Paramaterize(const int* x, const int* y, double* h, int n)
{
  for (int i = 1; i < n; i++)
    h[i] = hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
}

// Solves the dense system a m = b (size k) in place; singular pivots give 0.
void solve(std::vector<double>& a, std::vector<double>& b, int k)
{
  for (int col = 0; col < k; col++) {
    int pivot = col;
    for (int r = col + 1; r < k; r++)
      if (fabs(a[r * k + col]) > fabs(a[pivot * k + col]))
        pivot = r;
    if (fabs(a[pivot * k + col]) < 1e-12)
      continue;
    if (pivot != col) {
      for (int c = 0; c < k; c++)
        std::swap(a[col * k + c], a[pivot * k + c]);
      std::swap(b[col], b[pivot]);
    }
    for (int r = 0; r < k; r++) {
      if (r == col)
        continue;
      double f = a[r * k + col] / a[col * k + col];
      if (f == 0.0)
        continue;
      for (int c = col; c < k; c++)
        a[r * k + c] -= f * a[col * k + c];
      b[r] -= f * b[col];
    }
  }
  for (int r = 0; r < k; r++)
    b[r] = fabs(a[r * k + r]) < 1e-12 ? 0.0 : b[r] / a[r * k + r];
}

double slope(const int* z, const double* h, int i)
{
  return h[i] == 0.0 ? 0.0 : (z[i + 1] - z[i]) / h[i];
}

// From the second derivatives m[1..n], the first, second and third
// derivatives at the start of each interval.
void derivatives(const int* z, const double* h, const double* m, int n,
                 double* d1, double* d2, double* d3)
{
  for (int i = 1; i < n; i++) {
    if (h[i] == 0.0) {
      d1[i] = d2[i] = d3[i] = 0.0;
      continue;
    }
    d1[i] = slope(z, h, i) - h[i] * (2 * m[i] + m[i + 1]) / 6.0;
    d2[i] = m[i];
    d3[i] = (m[i + 1] - m[i]) / h[i];
  }
}

// The cubic spline through z[1..n] with zero curvature at both ends.
void NaturalEndSpline(const int* z, const double* h, int n, double* d1,
                      double* d2, double* d3)
{
  double m[MAXPOINTS] = {0.0};
  int k = n - 2;  // unknown second derivatives at points 2 to n - 1
  if (k > 0) {
    std::vector<double> a(size_t(k) * k, 0.0), b(size_t(k), 0.0);
    for (int r = 0; r < k; r++) {
      int i = r + 2;
      if (r > 0)
        a[r * k + r - 1] = h[i - 1];
      a[r * k + r] = 2 * (h[i - 1] + h[i]);
      if (r < k - 1)
        a[r * k + r + 1] = h[i];
      b[r] = 6 * (slope(z, h, i) - slope(z, h, i - 1));
    }
    solve(a, b, k);
    for (int r = 0; r < k; r++)
      m[r + 2] = b[r];
  }
  derivatives(z, h, m, n, d1, d2, d3);
}

// The cubic spline through z[1..n] (z[n] = z[1]) that joins its last
// interval to its first with continuous derivatives.
void PeriodicSpline(const int* z, const double* h, int n, double* d1,
                    double* d2, double* d3)
{
  double m[MAXPOINTS] = {0.0};
  int k = n - 1;  // second derivatives at points 1 to n - 1; m[n] = m[1]
  if (k > 1) {
    std::vector<double> a(size_t(k) * k, 0.0), b(size_t(k), 0.0);
    for (int r = 0; r < k; r++) {
      int i = r + 1;
      int prev = i == 1 ? n - 1 : i - 1;  // the interval before point i
      int rp = (r + k - 1) % k, rn = (r + 1) % k;
      a[r * k + rp] += h[prev];
      a[r * k + r] += 2 * (h[prev] + h[i]);
      a[r * k + rn] += h[i];
      b[r] = 6 * (slope(z, h, i) - slope(z, h, prev));
    }
    solve(a, b, k);
    for (int r = 0; r < k; r++)
      m[r + 1] = b[r];
    m[n] = m[1];
  }
  derivatives(z, h, m, n, d1, d2, d3);
}

// The interpolating spline through the points 1 to n.
void HGCurve(int* x, int* y, int n)
{
  double h[MAXPOINTS], dx[MAXPOINTS], d2x[MAXPOINTS], d3x[MAXPOINTS];
  double dy[MAXPOINTS], d2y[MAXPOINTS], d3y[MAXPOINTS];
  tmove2(x[1], y[1]);
  Paramaterize(x, y, h, n);
  if (x[1] == x[n] && y[1] == y[n]) {
    PeriodicSpline(x, h, n, dx, d2x, d3x);
    PeriodicSpline(y, h, n, dy, d2y, d3y);
  } else {
    NaturalEndSpline(x, h, n, dx, d2x, d3x);
    NaturalEndSpline(y, h, n, dy, d2y, d3y);
  }
  continuation cont;
  for (int i = 1; i < n; i++) {
    if (x[i] == x[i + 1] && y[i] == y[i + 1])
      continue;
    for (int k = 0; k <= 64; k++) {
      double t = k * h[i] / 64.0, t2 = t * t, t3 = t2 * t;
      int px = x[i] + to_int(t * dx[i] + t2 * d2x[i] / 2.0 + t3 * d3x[i] / 6.0);
      int py = y[i] + to_int(t * dy[i] + t2 * d2y[i] / 2.0 + t3 * d3y[i] / 6.0);
      HGtline(px, py);
      cont.step();
    }
  }
}

}  // namespace

void doarc(point centre, point start, int angle)
{
  HGArc(dev(centre.x), dev(centre.y), dev(start.x), dev(start.y), angle);
}

// A curve through (type CURVE) or guided by (B-spline) the points; only the
// first MAXPOINTS - 2 points of a longer curve are used.
void drawwig(point* points, int type)
{
  int x[MAXPOINTS] = {0}, y[MAXPOINTS] = {0};
  int n = 0;
  for (point* p = points; p != nullptr && n < MAXPOINTS - 2; p = p->nextpt) {
    n++;
    x[n] = dev(p->x);
    y[n] = dev(p->y);
  }
  if (n < 2)
    return;
  if (type == CURVE)
    HGCurve(x, y, n);
  else
    vuxcurve(x, y, n);
}
