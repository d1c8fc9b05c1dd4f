/*
 * Writes the zig85.dat and MRSstop.dat layouts from a 13-column coefficient table together with
 * SCOEF.95A. Both inputs are read as text, and row z - 1 of each must belong to Z = z. Block 1
 * joins element values from both files, block 2 copies the eight proton coefficients, and every
 * block-1 record comes before block 2.
 */
#include "tools/datagen/zbl_form_files.h"

#include <stdexcept>
#include <vector>

#include "tools/datagen/element_symbols.h"
#include "tools/datagen/numeric_table.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

// Columns of the coefficient inputs "Z2 A1..A8 M2 N VF LFCTR".
constexpr std::size_t kCoefficientColumns = 13;
// The proton coefficients A1 to A8 occupy columns 1 to 8 and are copied as one contiguous range.
constexpr std::size_t kFirstProtonCoefficient = 1;
constexpr std::size_t kProtonCoefficients = 8;
constexpr std::size_t kAtomicWeightColumn = 9;
constexpr std::size_t kAtomicDensityColumn = 10;
constexpr std::size_t kFermiVelocityColumn = 11;
constexpr std::size_t kScreeningFactorColumn = 12;

// Columns of SCOEF.95A (0-based) that fill the element values the
// coefficient inputs do not carry.
constexpr std::size_t kScoefColumns = 16;
// Column 3 of SCOEF.95A, the natural mass, is skipped; the natural atomic weight comes from
// coefficient column 9 instead.
constexpr std::size_t kScoefMaiNumber = 1;
constexpr std::size_t kScoefMaiMass = 2;
constexpr std::size_t kScoefDensity = 4;

constexpr int kColumnWidth = 12;

std::string write_zbl_form(const std::filesystem::path& coefficients_path,
                           const std::filesystem::path& input_dir) {
    const std::vector<TokenRow> coefficients =
        read_token_rows(coefficients_path, kCoefficientColumns);
    const std::vector<TokenRow> scoef =
        read_token_rows(input_dir / "srim95" / "SCOEF.95A.numeric", kScoefColumns);
    // The coefficient file must have exactly kLastElementZ rows, while SCOEF.95A may have more, so
    // its closing row is ignored. The message names only the coefficient file, even when SCOEF.95A
    // is the short one.
    if (coefficients.size() != static_cast<std::size_t>(kLastElementZ) ||
        scoef.size() < static_cast<std::size_t>(kLastElementZ)) {
        throw std::runtime_error(coefficients_path.string() + ": expected rows for Z = 1..92");
    }
    std::string block1;
    std::string block2;
    for (int z = 1; z <= kLastElementZ; ++z) {
        const TokenRow& c = coefficients[static_cast<std::size_t>(z - 1)];
        const TokenRow& s = scoef[static_cast<std::size_t>(z - 1)];
        // stoi reads the leading integer of the first token, so a label such as "1.0" still counts
        // as Z = 1.
        if (std::stoi(c[0]) != z || std::stoi(s[0]) != z) {
            throw std::runtime_error(coefficients_path.string() +
                                     ": rows out of order at Z = " + std::to_string(z));
        }
        // The fields come out in the header's order: Z, A_mai, M_mai, M2, rho, N, VF, LFCTR. Each
        // field after the 3-wide Z takes 13 characters.
        block1 += format("%3d", z) +
                  aligned_columns({s[kScoefMaiNumber], s[kScoefMaiMass], c[kAtomicWeightColumn],
                                   s[kScoefDensity], c[kAtomicDensityColumn],
                                   c[kFermiVelocityColumn], c[kScreeningFactorColumn]},
                                  kColumnWidth) +
                  "\n";
        // Copies tokens 1 to 8 inclusive, the proton coefficients, for block 2.
        const std::vector<std::string> proton(
            c.begin() + kFirstProtonCoefficient,
            c.begin() + kFirstProtonCoefficient + kProtonCoefficients);
        block2 += format("%3d", z) + aligned_columns(proton, kColumnWidth) + "\n";
    }
    return block1 + block2;
}

}  // namespace

std::string write_zbl85_file(const std::filesystem::path& input_dir) {
    return write_zbl_form(input_dir / "zbl85" / "zbl85_coefficients.txt", input_dir);
}

std::string write_srim95_zbl_form_file(const std::filesystem::path& input_dir) {
    return write_zbl_form(input_dir / "srim95" / "srim95_proton_coefficients.txt", input_dir);
}

}  // namespace sintrel::datagen
