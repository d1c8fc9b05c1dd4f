#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace sintrel::datagen {

// Absorption-edge (binding) energies of one element in eV; 0 where the
// source has no value.
struct BindingEdges {
    int z = 0;
    double k_ev = 0.0;
    double l2_ev = 0.0;
    double l3_ev = 0.0;
    double m3_ev = 0.0;
    double m4_ev = 0.0;
    double m5_ev = 0.0;
};

// Number of comment lines the engine skips before the 92 element lines.
inline constexpr int kBindingHeaderLines = 22;

// Edges for Z = 1..92 from <input>/binding-energies/xraylib_edges_eV.txt.
std::vector<BindingEdges> load_binding_edges(const std::filesystem::path& input_dir);

// Text of "EBinding.dat": 22 comment lines, then one line per element
// "Z symbol K L2 L3 M3 [M4 M5 tags]". The engine derives X-ray lines from the
// number of words on a line (6: K alpha; 9: also K beta1; 11: also L alpha1 and
// L beta1), so each line carries exactly the edges the lines need and the
// names of the extra lines as trailing words.
std::string write_binding_file(const std::vector<BindingEdges>& edges);

}  // namespace sintrel::datagen
