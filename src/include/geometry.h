// Arc geometry shared by the formatter's output writer and the drivers.
#ifndef VEMTA_GEOMETRY_H
#define VEMTA_GEOMETRY_H

// p: start-to-centre vector (p[0], p[1]) and centre-to-end (p[2], p[3]).
// Moves the centre onto the chord's perpendicular bisector; c receives it
// relative to the start.  0 (c unchanged) when start and end coincide.
int adjust_arc_center(const int* p, double* c);

// Bounding box of the arc starting at (x_1, y_1) with the vectors above and
// the adjusted centre (c_0, c_1) relative to the start.
void check_output_arc_limits(int x_1, int y_1, int xv_1, int yv_1, int xv_2,
                             int yv_2, double c_0, double c_1, int* minx,
                             int* maxx, int* miny, int* maxy);

double vemta_hypot(double x, double y);

#endif
