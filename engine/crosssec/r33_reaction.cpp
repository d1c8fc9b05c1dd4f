#include "engine/crosssec/r33_reaction.h"

#include <array>
#include <cctype>

#include "engine/crosssec/element_symbols.h"

namespace sintrel {

namespace {

struct ParticleLetter {
    std::string_view letter;
    int z;
    int mass_number;
};

// Light particles by their usual letters (mass number 0 for the gamma).
constexpr std::array<ParticleLetter, 7> kParticleLetters = {{
    {"p", 1, 1},
    {"d", 1, 2},
    {"t", 1, 3},
    {"h", 2, 3},
    {"a", 2, 4},
    {"n", 0, 1},
    {"g", 0, 0},
}};

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// "28Si", "natSi", "4He": mass number (or "nat") and an element symbol.
std::optional<ReactionNucleus> nuclide(std::string_view text) {
    ReactionNucleus nucleus;
    std::size_t i = 0;
    if (text.substr(0, 3) == "nat") {
        i = 3;
    } else {
        while (i < text.size() && is_digit(text[i])) {
            nucleus.mass_number = nucleus.mass_number * 10 + (text[i] - '0');
            ++i;
            if (nucleus.mass_number > 999) return std::nullopt;
        }
        if (i == 0 || nucleus.mass_number == 0) return std::nullopt;
    }
    nucleus.z = z_of_symbol(text.substr(i));
    if (nucleus.z == 0) return std::nullopt;
    return nucleus;
}

// A particle of the bracket: a letter with an optional level, or a nuclide.
std::optional<ReactionNucleus> particle(std::string_view text) {
    if (text == "alpha") text = "a";
    if (text == "gamma") text = "g";
    for (const ParticleLetter& known : kParticleLetters) {
        if (text.substr(0, known.letter.size()) != known.letter) continue;
        const std::string_view rest = text.substr(known.letter.size());
        ReactionNucleus nucleus{known.z, known.mass_number, 0};
        if (rest.empty()) return nucleus;
        if (rest == "'") {
            nucleus.level = 1;
            return nucleus;
        }
        if (rest.size() <= 2 && is_digit(rest[0]) && (rest.size() == 1 || is_digit(rest[1]))) {
            nucleus.level = std::stoi(std::string(rest));
            return nucleus;
        }
    }
    return nuclide(text);
}

}  // namespace

bool Reaction::is_elastic() const {
    return outgoing.z == incident.z && outgoing.mass_number == incident.mass_number &&
           outgoing.level == 0 && residual.z == target.z &&
           residual.mass_number == target.mass_number && residual.level == 0;
}

std::optional<Reaction> parse_reaction(std::string_view text) {
    Reaction reaction;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r') reaction.text += c;
    }
    const std::string_view t = reaction.text;
    const std::size_t open = t.find('(');
    const std::size_t comma = t.find(',', open == std::string_view::npos ? 0 : open);
    const std::size_t close = t.find(')', comma == std::string_view::npos ? 0 : comma);
    if (open == std::string_view::npos || comma == std::string_view::npos ||
        close == std::string_view::npos) {
        return std::nullopt;
    }
    const auto target = nuclide(t.substr(0, open));
    const auto incident = particle(t.substr(open + 1, comma - open - 1));
    const auto outgoing = particle(t.substr(comma + 1, close - comma - 1));
    const auto residual = nuclide(t.substr(close + 1));
    if (!target || !incident || !outgoing || !residual) return std::nullopt;
    reaction.target = *target;
    reaction.incident = *incident;
    reaction.outgoing = *outgoing;
    reaction.residual = *residual;
    return reaction;
}

std::string nucleus_name(const ReactionNucleus& nucleus) {
    const std::string prefix =
        nucleus.mass_number > 0 ? std::to_string(nucleus.mass_number) : std::string("nat");
    return prefix + std::string(symbol_of_z(nucleus.z));
}

}  // namespace sintrel
