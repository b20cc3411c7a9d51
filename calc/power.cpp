/*
 * Forwards to std::pow unchanged: a finite negative base with exponent 0.5 gives NaN.
 */
#include "calc/power.h"

#include <cmath>

double power(double base, double exponent)
{
    return std::pow(base, exponent);
}
