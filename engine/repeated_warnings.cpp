#include "engine/repeated_warnings.h"

#include <algorithm>

namespace sintrel {

RepeatedWarningLog::RepeatedWarningLog(std::ostream& target) : target_(target), stream_(this) {}

RepeatedWarningLog::~RepeatedWarningLog() {
    pass_partial_line();
}

long long RepeatedWarningLog::count(std::string_view warning) const {
    const auto found = std::find(kRepeatedWarnings.begin(), kRepeatedWarnings.end(), warning);
    return found == kRepeatedWarnings.end() ? 0 : counts_[found - kRepeatedWarnings.begin()];
}

void RepeatedWarningLog::end_line() {
    const auto found = std::find(kRepeatedWarnings.begin(), kRepeatedWarnings.end(), line_);
    if (found != kRepeatedWarnings.end()) {
        const long long seen = ++counts_[found - kRepeatedWarnings.begin()];
        if (seen > 1) {
            line_.clear();
            return;
        }
    }
    line_ += '\n';
    target_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
}

void RepeatedWarningLog::pass_partial_line() {
    if (line_.empty()) return;
    target_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
}

RepeatedWarningLog::int_type RepeatedWarningLog::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    if (c == '\n') {
        end_line();
    } else {
        line_ += c;
    }
    return ch;
}

std::streamsize RepeatedWarningLog::xsputn(const char* text, std::streamsize count) {
    std::string_view rest(text, static_cast<std::size_t>(count));
    // The common case of a flood: a whole repeated warning in one write.
    if (line_.empty() && rest.size() > 1 && rest.back() == '\n') {
        const std::string_view line = rest.substr(0, rest.size() - 1);
        const auto found = std::find(kRepeatedWarnings.begin(), kRepeatedWarnings.end(), line);
        if (found != kRepeatedWarnings.end() && counts_[found - kRepeatedWarnings.begin()] > 0) {
            ++counts_[found - kRepeatedWarnings.begin()];
            return count;
        }
    }
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            line_.append(rest);
            break;
        }
        line_.append(rest.substr(0, end));
        end_line();
        rest.remove_prefix(end + 1);
    }
    return count;
}

int RepeatedWarningLog::sync() {
    // A line that may still become a repeated warning waits for its end;
    // any other text (a prompt without a line end) is passed on now.
    const bool may_be_warning =
        std::any_of(kRepeatedWarnings.begin(), kRepeatedWarnings.end(),
                    [this](std::string_view warning) { return warning.starts_with(line_); });
    if (!may_be_warning) pass_partial_line();
    target_.flush();
    return target_ ? 0 : -1;
}

void RepeatedWarningLog::write_counts() {
    pass_partial_line();
    for (std::size_t index = 0; index < kRepeatedWarnings.size(); ++index) {
        if (counts_[index] < 2) continue;
        target_ << kRepeatedWarnings[index] << " : " << counts_[index]
                << " times in all (printed once)\n";
    }
    target_.flush();
}

}  // namespace sintrel
