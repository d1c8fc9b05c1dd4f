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
};

constexpr std::array kSummaryLines{
    SummaryLine{"Simulation Mode         ", "(MEIS,RBS,CAICISS,SORIS)          :"},
    SummaryLine{"Calculate  Mode        ", "(MEAN,EXACT)                      :"},
    SummaryLine{"Stopping Power         ", "(ZIG77,ZIG85,MRS,SRIM2K,SRIM2011) :"},
    SummaryLine{"Cross Section          ", "(COULOMB,ZBL,LEE)                 :"},
    SummaryLine{"Target Isotope         ", "(ALL,AVEMASS)                     :"},
    SummaryLine{"Emergent Energy        ", "(HALF,SURFACE)                    :"},
    SummaryLine{"Charge Exc. or Frac.   ", "(EXCON,EXCOFF,FFIX,FENG)          :"},
    SummaryLine{"Layer-by-Layer Spectra ", "(LLSON,LLSOFF)                    :"},
    SummaryLine{"Asymmetric Shape       ", "(AGAUS,EMG)                       :"},
    SummaryLine{"Solid angle            ", "(LSLDANG,ONESLD)                  :"},
    SummaryLine{"Pileup correction      ", "(PILON,PILOFF)                    :"},
};

}  // namespace

void print_keyword_summary(const RunOptions& options, std::ostream& log) {
    log << "\n";
    const std::vector<std::string_view> words = summary_words(options);
    for (std::size_t index = 0; index < kSummaryLines.size(); ++index) {
        const SummaryLine& line = kSummaryLines[index];
        log << format_text(line.label, kLabelWidth) << format_text(line.choices, kChoicesWidth)
            << option_field(words[index]) << "\n";
    }
    log << "\n";
}

}  // namespace sintrel
