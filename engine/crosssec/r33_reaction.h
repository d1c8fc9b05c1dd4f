#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sintrel {

// A nucleus or particle of a reaction: atomic number and mass number (mass
// number 0 for a natural element, "natSi"); level > 0 marks an excited state
// of an outgoing particle ("p1", "p'").
struct ReactionNucleus {
    int z = 0;
    int mass_number = 0;
    int level = 0;
};

// A reaction as written in cross-section files, target(incident,outgoing)
// residual: "16O(p,p)16O", "28Si(p,p0)28Si", "12C(a,a)12C", "16O(p,a)13N".
// Particles: p, d, t, a (alpha), h (helion), n, g (gamma), or a nuclide such
// as "4He" or "7Li"; a digit after a particle letter is its level ("p0" is
// the ground state), a prime an excited state.
struct Reaction {
    std::string text;  // as written, blanks removed
    ReactionNucleus target;
    ReactionNucleus incident;
    ReactionNucleus outgoing;
    ReactionNucleus residual;

    // Elastic scattering of the incident ion: the outgoing particle is the
    // incident one in its ground state and the residual nucleus the target.
    bool is_elastic() const;
};

// The reaction of a text; nothing when the text is not of that form or names
// an unknown particle or element.
std::optional<Reaction> parse_reaction(std::string_view text);

// A nucleus as "28Si" ("natSi" for a natural element).
std::string nucleus_name(const ReactionNucleus& nucleus);

}  // namespace sintrel
