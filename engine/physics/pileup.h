#pragma once

#include <span>

namespace sintrel {

// Pile-up arrays span twice the channel range (pulses of two ions add).
inline constexpr int kPileupChannelCount = 16512;

// Pulse pile-up of the total spectrum. `total` holds positive counts per
// channel, first_channel and last_channel its first and last non-zero
// channels, `fraction` the pile-up fraction Y. For every sum channel M from
// first_channel to 2 last_channel:
//   C(M) = sum T(i) T(M - i) over a <= i <= min(M - 1, b), a <= M - i <= b,
//   P(M) = C(M) / S x Y x 0.001 with S the total count,
// and each pair's share T(i) T(M - i) / C(M) x P(M) is removed from both
// channels i and M - i. Fills `removed` (D) and `added` (P) on channels
// first_channel to 2 last_channel (clearing them there); the corrected total
// is T - D + P. Both spans must reach channel 2 last_channel. Does nothing
// when the range is empty or the total count is not positive.
void apply_pileup(std::span<const double> total, int first_channel, int last_channel,
                  double fraction, std::span<double> removed, std::span<double> added);

}  // namespace sintrel
