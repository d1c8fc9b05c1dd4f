#pragma once

#include <iosfwd>
#include <limits>

namespace sintrel {

// Peak shapes of one slab's ions on the detector's energy axis. Distances
// x are measured below the peak energy (x > 0 is the low-energy side), in eV.

// Full width at half maximum of a Gaussian in units of its standard deviation.
inline constexpr double kFwhmPerSigma = 2.3548200450309493;

// Asymmetric Gaussian (AGAUS): standard deviation sigma above the peak and
// asymmetry x sigma below it. The exponent q(x) of exp(-q):
// x^2 / (2 sigma^2) for x <= 0, x^2 / (2 s^2 sigma^2) for x > 0.
// A side of zero width (zero asymmetry) gives an infinite exponent off the peak.
// Inline: the slab pass asks for it at every channel boundary of every peak.
inline double agaus_exponent(double x_ev, double sigma_ev, double asymmetry) {
    const double side_sigma = x_ev <= 0.0 ? sigma_ev : asymmetry * sigma_ev;
    if (side_sigma == 0.0) {
        // A side of zero width holds nothing but its edge at the peak.
        return x_ev == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return x_ev * x_ev / (2.0 * side_sigma * side_sigma);
}

// Peak height 2 / ((1 + s) sqrt(2 pi sigma^2)) (per eV) that gives the
// asymmetric Gaussian unit area.
double agaus_peak_height(double sigma_ev, double asymmetry);

// Channels whose lower-boundary exponent reaches this value get no counts.
inline constexpr double kAgausExponentCut = 20.0;

// Exponentially modified Gaussian (EMG): a Gaussian of standard deviation
// sigma convolved with an exponential tail of decay length tau towards low
// energies; unit area (per eV). Where the tail is negligible
// (sigma^2 / (2 tau^2) - x / tau > 300) it is the plain Gaussian centred at
// x = tau. A tail length tau <= 0 prints "Warning : sigma0 = 0 in EMG
// function" and gives 0; sigma = 0 outside the Gaussian limit prints
// "Warning : sigma = 0 in EMG function" and gives 0.
double emg_value(double x_ev, double sigma_ev, double tau_ev, std::ostream& log);

// Weight of the EMG (sigma > 0, tau > 0) that lies beyond the distance x
// below the peak, the integral of emg_value from x to infinity:
//   Q(x / sigma) + exp(sigma^2 / (2 tau^2) - x / tau) Phi((x - sigma^2 / tau) / sigma)
// with Q and Phi the upper and lower normal tail. Where the second term's
// factors would overflow and underflow (more than 5 sigma below the tail's
// shifted centre) it is replaced by its Mills-ratio bound, at most 4 % high:
// the value is then an upper bound, which is what a range cut needs.
double emg_weight_beyond(double x_ev, double sigma_ev, double tau_ev);

}  // namespace sintrel
