#include "engine/run_result.h"

#include <algorithm>

namespace sintrel {

ChannelSpectrum nonempty_part(std::span<const double> values, int last_channel) {
    const int last_index = std::min(last_channel, static_cast<int>(values.size()) - 1);
    int first = -1;
    int last = -1;
    for (int channel = 0; channel <= last_index; ++channel) {
        if (values[channel] == 0.0) continue;
        if (first < 0) first = channel;
        last = channel;
    }
    ChannelSpectrum part;
    if (first < 0) return part;
    part.first_channel = first;
    part.values.assign(values.begin() + first, values.begin() + last + 1);
    return part;
}

}  // namespace sintrel
