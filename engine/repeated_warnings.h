#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace sintrel {

// The warnings the physics prints per slab or per channel, which a run can
// repeat millions of times (EMG with a zero tail width prints one for every
// channel boundary of every slab).
inline constexpr std::array<std::string_view, 2> kRepeatedWarnings = {
    " Warning : sigma0 = 0 in EMG function",
    " Warning : sigma = 0 in EMG function",
};

// A run log that lets each of the repeated warnings through the first time
// and counts it afterwards; every other line passes unchanged, in order.
// write_counts() then adds, for each warning seen more than once, one line
// with the number of times it came:
//   " Warning : sigma0 = 0 in EMG function : 173000000 times in all (printed once)"
// A run in which each warning comes at most once gives the same log as
// without the filter.
//
//   RepeatedWarningLog filtered(context.log);
//   ... run with filtered.stream() as the log ...
//   filtered.write_counts();
class RepeatedWarningLog : private std::streambuf {
public:
    explicit RepeatedWarningLog(std::ostream& target);
    ~RepeatedWarningLog() override;
    RepeatedWarningLog(const RepeatedWarningLog&) = delete;
    RepeatedWarningLog& operator=(const RepeatedWarningLog&) = delete;

    std::ostream& stream() { return stream_; }

    // How often the warning line (without its line end) came so far.
    long long count(std::string_view warning) const;

    // Passes any unfinished line on, then writes the count lines.
    void write_counts();

private:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

    void end_line();
    void pass_partial_line();

    std::ostream& target_;
    std::ostream stream_;
    std::string line_;  // the line being written, not yet passed on
    std::array<long long, kRepeatedWarnings.size()> counts_{};
};

}  // namespace sintrel
