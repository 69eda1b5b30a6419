#include "bessel.h"

#include <array>
#include <cmath>
#include <limits>

namespace rating {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEulerGamma = 0.57721566490153286061;

// Up to this argument K0 and K1 come from their power series; beyond it the
// integral takes over. The series subtract two parts of the same size, which
// costs digits as x grows (the parts are about 3 times K1 at x = 1.5, 10 times
// at x = 2); the integral costs about 30 exponentials near here.
constexpr double kSeriesLargestArgument = 1.5;

// From this argument on, all four come from their asymptotic expansions,
// whose terms fall below 1e-17 of the sum (near the 17th term at x = 30) long
// before they turn to grow (near the 2x-th term). Below it I0 and I1 come from
// their power series, which needs more terms as x grows (11 at x = 1.5, 43 at
// x = 30).
constexpr double kAsymptoticArgument = 30.0;

// The step of the trapezoidal rule (exact in binary) and the nodes tabulated,
// 0 <= t_k = k h <= 5. The rule's relative error for K0 and K1 is below 1e-20
// for 1.5 <= x <= 30 (it grows as exp(x (1 - cos a) - 2 pi a / h), 0 < a < pi/2;
// checked against the integral to 40 digits); the terms fall below 1e-17 of
// the sum by t = 4.2 at x = 1.5.
constexpr double kTrapezoidStep = 0.125;
constexpr int kTrapezoidNodes = 41;

// The relative size of a term of the integral below which it is dropped.
constexpr double kNegligibleTerm = 1e-17;

// cosh(t_k) - 1 and cosh(t_k) at the trapezoidal rule's nodes; the first as
// 2 sinh^2(t_k / 2), which keeps its digits near t = 0.
struct TrapezoidNodes {
    std::array<double, kTrapezoidNodes> coshLessOne{};
    std::array<double, kTrapezoidNodes> cosh{};
};

const TrapezoidNodes& Nodes() {
    static const TrapezoidNodes nodes = [] {
        TrapezoidNodes n;
        for (int k = 0; k < kTrapezoidNodes; ++k) {
            const double half = std::sinh(k * kTrapezoidStep / 2.0);
            n.coshLessOne[k] = 2.0 * half * half;
            n.cosh[k] = std::cosh(k * kTrapezoidStep);
        }
        return n;
    }();
    return nodes;
}

// The power series (Abramowitz and Stegun, Handbook of Mathematical
// Functions, 1964, 9.6.10, 9.6.13 and 9.6.11 with n = 1), with y = x^2/4 and
// H_k = 1 + 1/2 + ... + 1/k (H_0 = 0; psi(k + 1) = H_k - gamma):
//     I0 = sum y^k / (k!)^2
//     I1 = (x/2) sum y^k / (k! (k+1)!)
//     K0 = -(ln(x/2) + gamma) I0 + sum H_k y^k / (k!)^2
//     K1 = 1/x + (ln(x/2) + gamma) I1 - (x/4) sum (H_k + H_{k+1}) y^k / (k! (k+1)!)
// summed together until no term changes any of the four sums. All terms of
// the I series are positive, so they are accurate for any x; the K values are
// kept only up to kSeriesLargestArgument.
ModifiedBessel PowerSeries(double x) {
    const double y = x * x / 4.0;
    double first = 1.0;   // y^k / (k!)^2
    double second = 1.0;  // y^k / (k! (k+1)!)
    double harmonic = 0.0;      // H_k
    double harmonicNext = 1.0;  // H_{k+1}
    double sumI0 = 1.0;
    double sumI1 = 1.0;
    double sumK0 = 0.0;
    double sumK1 = 1.0;
    for (int k = 1;; ++k) {
        const double reciprocalNext = 1.0 / (k + 1);
        first *= y / (static_cast<double>(k) * k);
        second = first * reciprocalNext;
        harmonic = harmonicNext;
        harmonicNext += reciprocalNext;
        const double i0 = sumI0 + first;
        const double i1 = sumI1 + second;
        const double k0 = sumK0 + harmonic * first;
        const double k1 = sumK1 + (harmonic + harmonicNext) * second;
        const bool converged = i0 == sumI0 && i1 == sumI1 && k0 == sumK0 && k1 == sumK1;
        sumI0 = i0;
        sumI1 = i1;
        sumK0 = k0;
        sumK1 = k1;
        if (converged) break;
    }
    const double logarithm = std::log(x / 2.0) + kEulerGamma;
    ModifiedBessel b;
    b.i0 = sumI0;
    b.i1 = x / 2.0 * sumI1;
    b.k0 = sumK0 - logarithm * b.i0;
    b.k1 = 1.0 / x + logarithm * b.i1 - x / 4.0 * sumK1;
    return b;
}

// K0 and K1 from the integral (Abramowitz and Stegun 9.6.24)
//     K_nu(x) = int_0^inf exp(-x cosh t) cosh(nu t) dt
//             = e^-x int_0^inf exp(-x (cosh t - 1)) cosh(nu t) dt
// by the trapezoidal rule of step h, which converges geometrically for this
// analytic, fast-decaying integrand; the terms are summed until they fall
// below kNegligibleTerm of the sums. For x in [kSeriesLargestArgument,
// kAsymptoticArgument).
void TrapezoidalIntegral(double x, ModifiedBessel& b) {
    const TrapezoidNodes& n = Nodes();
    double sum0 = 0.5;  // the node t = 0 counts half
    double sum1 = 0.5;
    for (int k = 1; k < kTrapezoidNodes; ++k) {
        const double term = std::exp(-x * n.coshLessOne[k]);
        sum0 += term;
        sum1 += term * n.cosh[k];
        // K1's term is the larger one, and K0's sum the smaller: both negligible.
        if (term * n.cosh[k] < kNegligibleTerm * sum0) break;
    }
    const double scale = kTrapezoidStep * std::exp(-x);
    b.k0 = scale * sum0;
    b.k1 = scale * sum1;
}

// The asymptotic expansions for large x (Abramowitz and Stegun 9.7.1 and
// 9.7.2), with mu = 4 nu^2 and
//     a_k(nu) = (mu - 1)(mu - 9)...(mu - (2k-1)^2) / (k! (8x)^k):
//     I_nu(x) ~ e^x / sqrt(2 pi x) sum (-1)^k a_k(nu)
//     K_nu(x) ~ sqrt(pi / (2x)) e^-x sum a_k(nu)
// summed until no term changes any of the four sums, which for x >= 30 comes
// well before the terms grow again (they shrink only while k < 2x, the bound
// of the loop). The exponentially small second part of I_nu is below e^-2x of
// the first.
ModifiedBessel AsymptoticExpansion(double x) {
    double term0 = 1.0;  // a_k(0)
    double term1 = 1.0;  // a_k(1)
    double sumI0 = 1.0;
    double sumI1 = 1.0;
    double sumK0 = 1.0;
    double sumK1 = 1.0;
    double sign = 1.0;
    for (int k = 1; k < 2.0 * x; ++k) {
        const double odd = 2.0 * k - 1.0;
        const double step = 1.0 / (8.0 * x * k);
        term0 *= -odd * odd * step;
        term1 *= (4.0 - odd * odd) * step;
        sign = -sign;
        const double i0 = sumI0 + sign * term0;
        const double i1 = sumI1 + sign * term1;
        const double k0 = sumK0 + term0;
        const double k1 = sumK1 + term1;
        const bool converged = i0 == sumI0 && i1 == sumI1 && k0 == sumK0 && k1 == sumK1;
        sumI0 = i0;
        sumI1 = i1;
        sumK0 = k0;
        sumK1 = k1;
        if (converged) break;
    }
    const double growing = std::exp(x) / std::sqrt(2.0 * kPi * x);
    const double decaying = std::sqrt(kPi / (2.0 * x)) * std::exp(-x);
    ModifiedBessel b;
    b.i0 = growing * sumI0;
    b.i1 = growing * sumI1;
    b.k0 = decaying * sumK0;
    b.k1 = decaying * sumK1;
    return b;
}

}  // namespace

ModifiedBessel ModifiedBesselFunctions(double x) {
    if (!(x > 0.0)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan};
    }
    if (x >= kAsymptoticArgument) return AsymptoticExpansion(x);
    ModifiedBessel b = PowerSeries(x);
    if (x > kSeriesLargestArgument) TrapezoidalIntegral(x, b);
    return b;
}

}  // namespace rating
