#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace sintrel {

// A blank-padded text field of N characters, the engine's form for option
// words and file names: a longer text keeps its first N characters. It lives
// inside the run state without allocating.
template <std::size_t N>
class FixedText {
public:
    FixedText() { chars_.fill(' '); }
    FixedText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose

    void assign(std::string_view text) {
        chars_.fill(' ');
        std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
    }

    // All N characters, trailing blanks included.
    std::string_view padded() const { return {chars_.data(), N}; }

    // The text without its trailing blanks.
    std::string_view trimmed() const {
        std::string_view view = padded();
        const auto last = view.find_last_not_of(' ');
        return last == std::string_view::npos ? std::string_view{} : view.substr(0, last + 1);
    }

    std::string str() const { return std::string(trimmed()); }

    // Compares as N-character fields: "MEIS" equals "MEIS    ".
    bool operator==(const FixedText& other) const { return chars_ == other.chars_; }
    bool operator==(std::string_view text) const { return *this == FixedText(text); }

    static constexpr std::size_t size() { return N; }

private:
    std::array<char, N> chars_{};
};

}  // namespace sintrel
