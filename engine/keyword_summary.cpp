#include "engine/keyword_summary.h"

#include <array>
#include <string_view>

#include "engine/fortran_format.h"

namespace sintrel {

namespace {

constexpr int kLabelWidth = 23;
constexpr int kChoicesWidth = 26;

struct SummaryLine {
    std::string_view label;
    std::string_view choices;
    OptionWord RunOptions::*option;
};

constexpr std::array kSummaryLines{
    SummaryLine{"Simulation Mode         ",
                "(MEIS,RBS,CAICISS,SORIS)          :", &RunOptions::mode},
    SummaryLine{"Calculate  Mode        ",
                "(MEAN,EXACT)                      :", &RunOptions::calculation},
    SummaryLine{"Stopping Power         ",
                "(ZIG77,ZIG85,MRS,SRIM2K,SRIM2011) :", &RunOptions::stopping},
    SummaryLine{"Cross Section          ",
                "(COULOMB,ZBL,LEE)                 :", &RunOptions::cross_section},
    SummaryLine{"Target Isotope         ",
                "(ALL,AVEMASS)                     :", &RunOptions::isotopes},
    SummaryLine{"Emergent Energy        ",
                "(HALF,SURFACE)                    :", &RunOptions::emergent_energy},
    SummaryLine{"Charge Exc. or Frac.   ",
                "(EXCON,EXCOFF,FFIX,FENG)          :", &RunOptions::charge},
    SummaryLine{"Layer-by-Layer Spectra ",
                "(LLSON,LLSOFF)                    :", &RunOptions::layer_by_layer},
    SummaryLine{"Asymmetric Shape       ",
                "(AGAUS,EMG)                       :", &RunOptions::peak_shape},
    SummaryLine{"Solid angle            ",
                "(LSLDANG,ONESLD)                  :", &RunOptions::solid_angle},
    SummaryLine{"Pileup correction      ",
                "(PILON,PILOFF)                    :", &RunOptions::pileup},
};

}  // namespace

void print_keyword_summary(const RunOptions& options, std::ostream& log) {
    log << "\n";
    for (const SummaryLine& line : kSummaryLines) {
        log << format_text(line.label, kLabelWidth) << format_text(line.choices, kChoicesWidth)
            << (options.*line.option).padded() << "\n";
    }
    log << "\n";
}

}  // namespace sintrel
