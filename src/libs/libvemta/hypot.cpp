// The hypotenuse routine of the preprocessors.

#include <math.h>

#include "geometry.h"

double vemta_hypot(double x, double y)
{
  return hypot(x, y);
}
