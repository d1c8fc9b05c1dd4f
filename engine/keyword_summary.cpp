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

// Lines for the energy-loss choices, printed after the others only when
// the keyword line names them, so that a run without them prints the
// summary it always did. In the order of energy_loss_words.
struct ChoiceLine {
    std::string_view word;
    SummaryLine line;
};

constexpr std::array kEnergyLossLines{
    ChoiceLine{"RK4", {"Energy-loss Steps      ", "(RK4)                             :"}},
    ChoiceLine{"TAYLOR4", {"Energy-loss Steps      ", "(TAYLOR4)                         :"}},
    ChoiceLine{"STRPROP", {"Straggling Propagation ", "(STRPROP)                         :"}},
};

void print_summary_line(const SummaryLine& line, std::string_view word, std::ostream& log) {
    log << format_text(line.label, kLabelWidth) << format_text(line.choices, kChoicesWidth)
        << option_field(word) << "\n";
}

}  // namespace

void print_keyword_summary(const RunOptions& options, std::ostream& log) {
    log << "\n";
    const std::vector<std::string_view> words = summary_words(options);
    for (std::size_t index = 0; index < kSummaryLines.size(); ++index) {
        print_summary_line(kSummaryLines[index], words[index], log);
    }
    for (const std::string_view word : energy_loss_words(options)) {
        for (const ChoiceLine& choice : kEnergyLossLines) {
            if (choice.word == word) print_summary_line(choice.line, word, log);
        }
    }
    log << "\n";
}

}  // namespace sintrel
