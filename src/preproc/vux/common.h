// The back-end base that breaks dashed and dotted circles, ellipses and
// arcs, and rounded boxes, into the pieces simple devices can draw.
#ifndef VUX_COMMON_H
#define VUX_COMMON_H

#include "output.h"

class common_output : public output {
public:
  void rounded_box(const position& cent, const distance& dim, double rad, const line_type& lt,
                   double fill, const char* color_fill) override;
  virtual void dot(const position& pos, const line_type& lt) = 0;
  virtual void solid_arc(const position& cent, double rad, double start_angle,
                         double end_angle, const line_type& lt);

protected:
  void dashed_circle(const position& cent, double rad, const line_type& lt);
  void dotted_circle(const position& cent, double rad, const line_type& lt);
  void dashed_ellipse(const position& cent, const distance& dim, const line_type& lt);
  void dotted_ellipse(const position& cent, const distance& dim, const line_type& lt);
  // max_depth bounds how often the arc may be split in two.
  void ellipse_arc(const position& cent, const position& z0, const position& z1,
                   const distance& dim, const line_type& lt, int max_depth);
  void dashed_arc(const position& start, const position& cent, const position& end,
                  const line_type& lt);
  void dotted_arc(const position& start, const position& cent, const position& end,
                  const line_type& lt);
  void solid_rounded_box(const position& cent, const distance& dim, double rad,
                         const line_type& lt);
  void dashed_rounded_box(const position& cent, const distance& dim, double rad,
                          const line_type& lt);
  void dotted_rounded_box(const position& cent, const distance& dim, double rad,
                          const line_type& lt);
  void filled_rounded_box(const position& cent, const distance& dim, double rad, double fill);

private:
  void dash_line(const position& start, const position& end, const line_type& lt,
                 double dash_width, double gap_width, double* offsetp);
  void dash_arc(const position& cent, double rad, double start_angle, double end_angle,
                const line_type& lt, double dash_width, double gap_width, double* offsetp);
  void dot_line(const position& start, const position& end, const line_type& lt,
                double gap_width, double* offsetp);
  void dot_arc(const position& cent, double rad, double start_angle, double end_angle,
               const line_type& lt, double gap_width, double* offsetp);
  // A dashed or dotted ellipse without width or height: its outline is
  // the straight line it has become.
  void flat_ellipse(const position& cent, const distance& dim, const line_type& lt);
};

// The point on the line through start and cent that lies as far from start
// as from end; 0 when there is none.
int compute_arc_center(const position& start, const position& cent, const position& end,
                       position* result);

// The integer part (truncated) of a number of pieces, held to at most
// MAX_PIECES so that a tiny spacing cannot make a drawing endless.
const int MAX_PIECES = 10000;
int piece_count(double x);

#endif
