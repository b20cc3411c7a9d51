#pragma once

// The power function the calculation takes its square roots from. It lives apart from the rest of
// the runtime so that the calculation can use it without seeing any of the toolkit.
double power(double base, double exponent);
