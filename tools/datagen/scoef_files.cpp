/*
 * Produces the two SCOEF text files. The numeric input is read as text tokens, exactly 93 rows of
 * the given width are required, and the output is two header lines followed by each row
 * right-aligned in 11-character columns. Keeping the tokens as text preserves every value's
 * printed digits.
 */
#include "tools/datagen/scoef_files.h"

#include <stdexcept>
#include <vector>

#include "tools/datagen/numeric_table.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

constexpr std::size_t kScoefRows = 93;
constexpr int kColumnWidth = 11;

std::string write_scoef(const std::filesystem::path& path, std::size_t columns, const char* header1,
                        const char* header2) {
    const std::vector<TokenRow> rows = read_token_rows(path, columns);
    // The message spells out 93, so it must be kept in step with kScoefRows.
    if (rows.size() != kScoefRows) {
        throw std::runtime_error(path.string() + ": expected 93 rows");
    }
    std::string text = std::string(header1) + "\n" + header2 + "\n";
    // Each token takes 12 characters: one blank plus a width of 11. For example, "1.008" gets a
    // blank and six padding spaces.
    for (const TokenRow& row : rows) text += aligned_columns(row, kColumnWidth) + "\n";
    return text;
}

}  // namespace

std::string write_scoef95a_file(const std::filesystem::path& input_dir) {
    // 16 columns: eight element values (Z through Esub) and the coefficients A1 to A8.
    return write_scoef(input_dir / "srim95" / "SCOEF.95A.numeric", 16,
                       " SCOEF.95A  TRIM-95/SRIM-96 element data and proton stopping coefficients"
                       " (J.F. Ziegler), rows Z = 1..92 and a closing row 93",
                       "  Z  A_mai  M_mai[u]  M_nat[u]  rho[g/cm3]  N[atoms/cm3]  VF[v0]  Esub[eV]"
                       "  A1  A2  A3  A4  A5  A6  A7  A8");
}

std::string write_scoef95b_file(const std::filesystem::path& input_dir) {
    // 38 columns: 4 coefficients, a flag, 18 grid values, a flag and 14 VF values.
    return write_scoef(
        input_dir / "srim95" / "SCOEF.95B.numeric", 38,
        " SCOEF.95B  TRIM-95/SRIM-96 (J.F. Ziegler): >10 MeV proton coefficients, screening"
        " and VF tables; row 93 = grids",
        "  C1 C2 C3 C4 (>10 MeV)  flag  lambda*Z1^(1/3) at 18 grid values  flag"
        "  VF corrections at 14 grid values");
}

}  // namespace sintrel::datagen
