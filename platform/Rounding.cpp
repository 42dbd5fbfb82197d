#include "platform/Rounding.h"

#include <cfenv>
#include <cmath>

int Round(double value) {
    // nearbyint follows the current rounding mode; the program never leaves the default (ties to even),
    // but a library could, so the mode is pinned here.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return static_cast<int>(rounded);
}
