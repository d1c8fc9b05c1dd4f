/*
 * Tests the keyword summary that print_keyword_summary writes for options built by
 * run_options_from_keywords. The output is a blank line, then eleven fixed-width lines, each with
 * a label, its choices and the chosen word. One line each for RK4 or TAYLOR4 and for STRPROP
 * follows only when those are named, and a final blank line closes the summary.
 */
#include "engine/keyword_summary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/text_helpers.h"

namespace sintrel {
namespace {

TEST(KeywordSummary, ElevenLinesOfLabelChoicesAndWord) {
    // The choice list is cut at 26 characters, ending in "SR", and the 8-character word SRIM2011
    // follows with no space, so the line reads SRSRIM2011.
    const RunOptions options = run_options_from_keywords(split_line("RBS,PILON,SRIM2011"));
    std::ostringstream log;
    print_keyword_summary(options, log);
    // Label cut to 23 characters, choices cut to 26, the 8-character word.
    EXPECT_EQ(log.str(),
              "\n"
              "Simulation Mode        (MEIS,RBS,CAICISS,SORIS)  RBS     \n"
              "Calculate  Mode        (MEAN,EXACT)              MEAN    \n"
              "Stopping Power         (ZIG77,ZIG85,MRS,SRIM2K,SRSRIM2011\n"
              "Cross Section          (COULOMB,ZBL,LEE)         COULOMB \n"
              "Target Isotope         (ALL,AVEMASS)             ALL     \n"
              "Emergent Energy        (HALF,SURFACE)            SURFACE \n"
              "Charge Exc. or Frac.   (EXCON,EXCOFF,FFIX,FENG)  EXCOFF  \n"
              "Layer-by-Layer Spectra (LLSON,LLSOFF)            LLSON   \n"
              "Asymmetric Shape       (AGAUS,EMG)               AGAUS   \n"
              "Solid angle            (LSLDANG,ONESLD)          ONESLD  \n"
              "Pileup correction      (PILON,PILOFF)            PILON   \n"
              "\n");
}

// The energy-loss choices add a line each after the eleven, only when the
// keyword line names them.
TEST(KeywordSummary, EnergyLossChoicesOnlyWhenNamed) {
    // Without a stopping keyword the word is ZIG85, and without PILON the pile-up word is PILOFF.
    const std::string eleven_lines =
        "Simulation Mode        (MEIS,RBS,CAICISS,SORIS)  RBS     \n"
        "Calculate  Mode        (MEAN,EXACT)              MEAN    \n"
        "Stopping Power         (ZIG77,ZIG85,MRS,SRIM2K,SRZIG85   \n"
        "Cross Section          (COULOMB,ZBL,LEE)         COULOMB \n"
        "Target Isotope         (ALL,AVEMASS)             ALL     \n"
        "Emergent Energy        (HALF,SURFACE)            SURFACE \n"
        "Charge Exc. or Frac.   (EXCON,EXCOFF,FFIX,FENG)  EXCOFF  \n"
        "Layer-by-Layer Spectra (LLSON,LLSOFF)            LLSON   \n"
        "Asymmetric Shape       (AGAUS,EMG)               AGAUS   \n"
        "Solid angle            (LSLDANG,ONESLD)          ONESLD  \n"
        "Pileup correction      (PILON,PILOFF)            PILOFF  \n";
    const std::string rk4_line = "Energy-loss Steps      (RK4)                     RK4     \n";
    const std::string taylor_line = "Energy-loss Steps      (TAYLOR4)                 TAYLOR4 \n";
    const std::string propagation_line =
        "Straggling Propagation (STRPROP)                 STRPROP \n";
    struct Case {
        const char* keyword_line;
        std::string extra_lines;
    };
    // The extra lines always come in the same order, the step line before STRPROP, whatever the
    // order of the keywords.
    for (const Case& c :
         {Case{"RBS", ""}, Case{"RBS,RK4", rk4_line}, Case{"RBS,STRPROP", propagation_line},
          Case{"STRPROP,RBS,RK4", rk4_line + propagation_line}, Case{"RBS,TAYLOR4", taylor_line},
          Case{"STRPROP,TAYLOR4,RBS", taylor_line + propagation_line}}) {
        std::ostringstream log;
        print_keyword_summary(run_options_from_keywords(split_line(c.keyword_line)), log);
        EXPECT_EQ(log.str(), "\n" + eleven_lines + c.extra_lines + "\n") << c.keyword_line;
    }
}

}  // namespace
}  // namespace sintrel
