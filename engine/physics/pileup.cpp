#include "engine/physics/pileup.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sintrel {
namespace {

constexpr double kFractionScale = 0.001;  // the pile-up fraction is given in units of 1E-3

}  // namespace

void apply_pileup(std::span<const double> total, int first_channel, int last_channel,
                  double fraction, std::span<double> removed, std::span<double> added) {
    const int a = first_channel;
    const int b = last_channel;
    if (a < 0 || b < a) return;
    const std::size_t end = 2 * static_cast<std::size_t>(b) + 1;
    if (total.size() <= static_cast<std::size_t>(b) || removed.size() < end || added.size() < end) {
        throw std::out_of_range("apply_pileup: arrays shorter than channel " +
                                std::to_string(2 * b) + " for the range " + std::to_string(a) +
                                " to " + std::to_string(b));
    }
    std::fill(removed.begin() + a, removed.begin() + static_cast<std::ptrdiff_t>(end), 0.0);
    std::fill(added.begin() + a, added.begin() + static_cast<std::ptrdiff_t>(end), 0.0);

    double total_counts = 0.0;
    for (int k = a; k <= b; ++k) total_counts += total[k];
    if (!(total_counts > 0.0)) return;

    for (int m = a; m <= 2 * b; ++m) {
        // Pairs (i, m - i) with both channels in a..b and i < m.
        const int i_first = std::max(a, m - b);
        const int i_last = std::min({m - 1, b, m - a});
        if (i_last < i_first) continue;
        double pair_sum = 0.0;
        for (int i = i_first; i <= i_last; ++i) pair_sum += total[i] * total[m - i];
        if (pair_sum == 0.0) continue;
        const double piled = pair_sum / total_counts * fraction * kFractionScale;
        added[m] = piled;
        const double share_per_product = piled / pair_sum;
        for (int i = i_first; i <= i_last; ++i) {
            const double share = total[i] * total[m - i] * share_per_product;
            removed[i] += share;
            removed[m - i] += share;
        }
    }
}

}  // namespace sintrel
