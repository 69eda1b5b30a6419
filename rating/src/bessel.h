#pragma once

namespace rating {

// The modified Bessel functions of the first (I) and second (K) kind, of
// orders 0 and 1, at one argument.
struct ModifiedBessel {
    double i0 = 0.0;
    double i1 = 0.0;
    double k0 = 0.0;
    double k1 = 0.0;
};

// I0(x), I1(x), K0(x), K1(x) for 0 < x <= 600, all four at once (they share
// the work), to a few units in the last place. Finite over that range (I1(600)
// is about 6e258, K0(600) about 1e-262); not a number for an x that is not a
// positive number. Pure: safe to call from any number of threads.
ModifiedBessel ModifiedBesselFunctions(double x);

}  // namespace rating
