/*
 * Writes sigma0.dat from one ConstructedStopping built from the input directory. For hydrogen,
 * then helium, it fits sigma0 for each target Z2 from 1 to kLastElementZ and prints Z1, Z2 and the
 * three fit coefficients, so all Z1 = 1 records come first.
 */
#include "tools/datagen/sigma0_file.h"

#include "tools/datagen/constructed_stopping.h"
#include "tools/datagen/element_symbols.h"
#include "tools/datagen/head_on_energy_loss.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

std::string write_sigma0_file(const std::filesystem::path& input_dir) {
    const ConstructedStopping stopping(input_dir);
    std::string text;
    for (Ion ion : {Ion::Hydrogen, Ion::Helium}) {
        const int z1 = ion == Ion::Hydrogen ? 1 : 2;
        for (int z2 = 1; z2 <= kLastElementZ; ++z2) {
            const Sigma0Fit fit = fit_sigma0(stopping, ion, z2);
            // The fixed %13.6e widths keep the coefficients in aligned columns.
            text += format("%2d %2d %13.6e %13.6e %13.6e\n", z1, z2, fit.coefficients[0],
                           fit.coefficients[1], fit.coefficients[2]);
        }
    }
    return text;
}

}  // namespace sintrel::datagen
