#pragma once

#include <array>
#include <istream>
#include <string>

#include "engine/data_files.h"
#include "engine/fixed_text.h"

namespace sintrel {

inline constexpr int kXrayTableTopZ = 92;
inline constexpr int kBindingEnergiesPerElement = 6;  // K, L2, L3, M3, M4, M5
inline constexpr int kXrayLinesPerElement = 5;        // Ka1, Ka2, Kb1, La1, Lb1

// Shells of the binding energies, in file order.
enum class Shell { k, l2, l3, m3, m4, m5 };
// Characteristic lines, in table order.
enum class XrayLine { ka1, ka2, kb1, la1, lb1 };

struct XrayElement {
    FixedText<2> symbol;
    int word_count = 0;  // words on the element's line of the file
    std::array<double, kBindingEnergiesPerElement> binding_energy_eV{};
    std::array<double, kXrayLinesPerElement> line_energy_eV{};
    int line_count = 0;  // lines defined: 0, 2 (Ka), 3 (Ka, Kb1) or 5 (Ka, Kb1, La1, Lb1)

    double binding(Shell shell) const { return binding_energy_eV[static_cast<int>(shell)]; }
    double line(XrayLine which) const { return line_energy_eV[static_cast<int>(which)]; }
};

// Electron binding energies and characteristic X-ray line energies of
// Z = 1 .. 92.
struct XrayLineTable {
    std::array<XrayElement, kXrayTableTopZ> elements{};

    const XrayElement& of_z(int z) const { return elements.at(z - 1); }
};

// Reads "EBinding.dat": 22 header lines, then one line per element, Z = 1 to
// 92, of words "Z symbol K L2 L3 M3 M4 M5 ...". The lines an element gets
// depend on the number of words of its line: 6 words give Ka1 = K - L3 and
// Ka2 = K - L2; 9 words add Kb1 = K - M3; 11 or more add La1 = L3 - M5 and
// Lb1 = L2 - M4; any other count gives none. Throws EngineStop naming the
// file when it ends early or a K, L2 or L3 word is not a number.
XrayLineTable read_binding_energies(std::istream& input, const std::string& file_name);

// Finds "EBinding.dat" among the data files ("Cannot open file  EBinding.dat"
// and the key-press wait when it is missing) and reads it.
XrayLineTable read_binding_energies(const DataFileLocator& data_files);

}  // namespace sintrel
