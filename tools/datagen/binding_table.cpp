#include "tools/datagen/binding_table.h"

#include <stdexcept>

#include "tools/datagen/element_symbols.h"
#include "tools/datagen/numeric_table.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

constexpr std::array<const char*, kBindingHeaderLines> kHeader = {
    "# EBinding.dat - electron binding (absorption-edge) energies in eV, Z = 1..92",
    "#",
    "# Source: xraylib 4.0.0 EdgeEnergy(Z, shell) (Debian python3-xraylib",
    "# 4.0.0+dfsg1-3; upstream github.com/tschoonj/xraylib data/edges.dat),",
    "# converted from keV to eV. See PROVENANCE.md beside this file.",
    "#",
    "# Columns: Z, symbol, K, L2, L3, M3, M4, M5 edge energies (eV), then the",
    "# names of the extra X-ray lines the engine derives for the element.",
    "# The engine counts the words of each line:",
    "#    6 words  (Z sym K L2 L3 M3)              -> Ka1 = K-L3, Ka2 = K-L2",
    "#    9 words  (... M4 M5 Kb1)                 -> also Kb1 = K-M3",
    "#   11 words  (... M4 M5 Kb1 La1 Lb1)         -> also La1 = L3-M5, Lb1 = L2-M4",
    "#   other    (Z sym K)                        -> no lines",
    "# so a line only carries the edges its lines need. 0.0 means the shell",
    "# is not tabulated (M3 of Z = 5..12, M4 and M5 of Z = 13..20).",
    "# K of H and He is the first ionisation energy.",
    "#",
    "# Replace the numbers freely, but keep 22 lines above the data and the",
    "# word counts: the engine reads Z = 1..92 in order after this header.",
    "#",
    "#  Z sym        K        L2        L3       M3      M4      M5",
    "#",
};

bool tabulated(double energy_ev) {
    return energy_ev > 0.0;
}

}  // namespace

std::vector<BindingEdges> load_binding_edges(const std::filesystem::path& input_dir) {
    const std::filesystem::path path = input_dir / "binding-energies" / "xraylib_edges_eV.txt";
    const std::vector<NumericRow> rows = read_numeric_rows(path, 7);
    if (rows.size() != static_cast<std::size_t>(kLastElementZ)) {
        throw std::runtime_error(path.string() + ": expected 92 elements");
    }
    std::vector<BindingEdges> edges;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NumericRow& r = rows[i];
        if (static_cast<int>(r[0]) != static_cast<int>(i) + 1) {
            throw std::runtime_error(path.string() + ": rows must run Z = 1..92 in order");
        }
        edges.push_back(BindingEdges{static_cast<int>(r[0]), r[1], r[2], r[3], r[4], r[5], r[6]});
    }
    return edges;
}

std::string write_binding_file(const std::vector<BindingEdges>& edges) {
    std::string text;
    for (const char* line : kHeader) text += std::string(line) + "\n";
    for (const BindingEdges& e : edges) {
        const std::string symbol(element_symbol(e.z));
        std::string line = format("%3d %-2s %9.1f", e.z, symbol.c_str(), e.k_ev);
        const bool has_k_alpha = tabulated(e.k_ev) && tabulated(e.l2_ev) && tabulated(e.l3_ev);
        const bool has_k_beta = has_k_alpha && tabulated(e.m3_ev);
        const bool has_l_lines = has_k_beta && tabulated(e.m4_ev) && tabulated(e.m5_ev);
        if (has_k_alpha) line += format(" %9.1f %9.1f %8.1f", e.l2_ev, e.l3_ev, e.m3_ev);
        if (has_k_beta) line += format(" %7.1f %7.1f  Kb1", e.m4_ev, e.m5_ev);
        if (has_l_lines) line += " La1 Lb1";
        text += line + "\n";
    }
    return text;
}

}  // namespace sintrel::datagen
