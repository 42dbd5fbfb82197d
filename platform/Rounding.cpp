#include "platform/Rounding.h"

#include <cmath>

// floor and the subtraction are exact for every value an int can hold, whatever the rounding mode, so the
// result never depends on a mode a library may have left behind.
int roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    const int lower = static_cast<int>(below);
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1;
    return lower % 2 == 0 ? lower : lower + 1;
}
