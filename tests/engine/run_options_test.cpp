#include "engine/run_options.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text_helpers.h"

namespace sintrel {
namespace {

RunOptions options_for(const std::string& keyword_line) {
    return run_options_from_keywords(split_line(keyword_line));
}

// The eleven words in summary order: mode, calculation, stopping, cross
// section, isotopes, emergent energy, charge, layer-by-layer, peak shape,
// solid angle, pile-up.
std::string words_of(const RunOptions& o) {
    std::string text;
    for (const std::string_view word : summary_words(o)) text += std::string(word) + " ";
    return text;
}

TEST(RunOptions, DefaultsPerMode) {
    struct Case {
        const char* keyword_line;
        const char* expected;
    };
    const Case cases[] = {
        {"RBS", "RBS MEAN ZIG85 COULOMB ALL SURFACE EXCOFF LLSON AGAUS ONESLD PILOFF "},
        {"MEIS", "MEIS MEAN ZIG85 LEE ALL HALF FENG LLSON AGAUS ONESLD PILOFF "},
        {"SORIS", "SORIS MEAN ZIG85 LEE ALL HALF EXCON LLSON AGAUS ONESLD PILOFF "},
        {"CAICISS", "CAICISS MEAN ZIG85 ZBL ALL HALF EXCOFF LLSON AGAUS ONESLD PILOFF "},
        // No mode word: MEIS.
        {"", "MEIS MEAN ZIG85 LEE ALL HALF FENG LLSON AGAUS ONESLD PILOFF "},
        // Pile-up is corrected in RBS only.
        {"RBS,PILON", "RBS MEAN ZIG85 COULOMB ALL SURFACE EXCOFF LLSON AGAUS ONESLD PILON "},
        {"MEIS,PILON", "MEIS MEAN ZIG85 LEE ALL HALF FENG LLSON AGAUS ONESLD PILOFF "},
        // Every keyword set explicitly.
        {"MEIS,HALF,LLSON,LEE,FENG,ZIG85,AGAUS",
         "MEIS MEAN ZIG85 LEE ALL HALF FENG LLSON AGAUS ONESLD PILOFF "},
        {"CAICISS EXACT SRIM2011 COULOMB AVEMASS SURFACE FFIX EMG LSLDANG",
         "CAICISS EXACT SRIM2011 COULOMB AVEMASS SURFACE FFIX LLSON EMG LSLDANG PILOFF "},
        // A later word overrides an earlier one; lower case and unknown words
        // are passed over; "ALL" and "PILOFF" are no keywords.
        {"RBS,MEIS,ZIG77,MRS", "MEIS MEAN MRS LEE ALL HALF FENG LLSON AGAUS ONESLD PILOFF "},
        {"rbs,surface,RBS,foo",
         "RBS MEAN ZIG85 COULOMB ALL SURFACE EXCOFF LLSON AGAUS ONESLD PILOFF "},
        {"RBS,AVEMASS,ALL,PILON,PILOFF",
         "RBS MEAN ZIG85 COULOMB AVEMASS SURFACE EXCOFF LLSON AGAUS ONESLD PILON "},
        // LLSOFF switches layer-by-layer output off.
        {"RBS,LLSOFF", "RBS MEAN ZIG85 COULOMB ALL SURFACE EXCOFF LLSOFF AGAUS ONESLD PILOFF "},
        {"RBS,LLSOFF,LLSON",
         "RBS MEAN ZIG85 COULOMB ALL SURFACE EXCOFF LLSON AGAUS ONESLD PILOFF "},
        // A keyword must be the whole word.
        {"RBS2,SURFACES", "MEIS MEAN ZIG85 LEE ALL HALF FENG LLSON AGAUS ONESLD PILOFF "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words_of(options_for(c.keyword_line)), c.expected)
            << "keyword line '" << c.keyword_line << "'";
    }
}

TEST(RunOptions, KeywordsSetTypedChoices) {
    const RunOptions rbs = options_for("RBS,EXACT,AVEMASS,HALF,EXCON,LLSOFF,EMG,LSLDANG,PILON");
    EXPECT_EQ(rbs.mode, SpectrometerMode::Rbs);
    EXPECT_EQ(rbs.calculation, CalculationMode::exact);
    EXPECT_EQ(rbs.isotopes, IsotopeTreatment::average_mass);
    EXPECT_EQ(rbs.emergent_energy, EmergentEnergy::half);
    EXPECT_EQ(rbs.charge, ChargeTreatment::ChargeExchange);
    EXPECT_FALSE(rbs.layer_by_layer);
    EXPECT_EQ(rbs.peak_shape, PeakShape::ExponentiallyModifiedGaussian);
    EXPECT_EQ(rbs.solid_angle, SolidAngleTreatment::LargeDisc);
    EXPECT_TRUE(rbs.pileup);

    // What a line leaves open stays open until the mode's defaults.
    const KeywordChoices open = read_keyword_words(split_line("EXACT,foo"));
    EXPECT_EQ(open.calculation, CalculationMode::exact);
    EXPECT_FALSE(open.mode.has_value());
    EXPECT_FALSE(open.cross_section.has_value());
    EXPECT_FALSE(open.pileup.has_value());
}

TEST(RunOptions, EveryWordReadsBackToItsChoice) {
    // Each choice's echo word, read as a keyword line, gives that choice
    // again (the defaults "ALL" and "PILOFF" are no keywords).
    for (const char* line : {"RBS,EXACT,ZIG77,COULOMB,SURFACE,EXCON,LLSOFF,EMG,LSLDANG,PILON",
                             "CAICISS,MEAN,SRIM2K,ZBL,HALF,FFIX,LLSON,AGAUS,ONESLD",
                             "SORIS,MRS,LEE,FENG", "MEIS,SRIM2011,EXCOFF"}) {
        const RunOptions options = options_for(line);
        std::vector<std::string> words;
        for (const std::string_view word : summary_words(options)) words.emplace_back(word);
        EXPECT_EQ(words_of(run_options_from_keywords(words)), words_of(options)) << line;
    }
}

// The energy-loss choices are off unless named; they leave the eleven
// summary words alone and come back through energy_loss_words, which reads
// back to the same choices.
TEST(RunOptions, EnergyLossChoicesOffUnlessNamed) {
    struct Case {
        const char* keyword_line;
        EnergyLossStepping stepping;
        bool propagation;
        const char* extra_words;
    };
    const Case cases[] = {
        {"RBS", EnergyLossStepping::entrance, false, ""},
        {"RBS,RK4", EnergyLossStepping::runge_kutta, false, "RK4 "},
        {"MEIS STRPROP", EnergyLossStepping::entrance, true, "STRPROP "},
        {"STRPROP,EXACT,RK4", EnergyLossStepping::runge_kutta, true, "RK4 STRPROP "},
        {"RBS,TAYLOR4", EnergyLossStepping::taylor, false, "TAYLOR4 "},
        {"STRPROP,TAYLOR4,MEAN", EnergyLossStepping::taylor, true, "TAYLOR4 STRPROP "},
        // One stepping: the later word wins.
        {"RBS,RK4,TAYLOR4", EnergyLossStepping::taylor, false, "TAYLOR4 "},
        {"RBS,TAYLOR4,RK4", EnergyLossStepping::runge_kutta, false, "RK4 "},
        // Whole upper-case words only.
        {"rk4,strprop,RK,RK45,STRPROPX", EnergyLossStepping::entrance, false, ""},
        {"taylor4,TAYLOR,TAYLOR44", EnergyLossStepping::entrance, false, ""},
    };
    for (const Case& c : cases) {
        const RunOptions options = options_for(c.keyword_line);
        EXPECT_EQ(options.stepping, c.stepping) << c.keyword_line;
        EXPECT_EQ(options.straggling_propagation, c.propagation) << c.keyword_line;
        std::string extra;
        std::vector<std::string> words;
        for (const std::string_view word : energy_loss_words(options)) {
            extra += std::string(word) + " ";
            words.emplace_back(word);
        }
        EXPECT_EQ(extra, c.extra_words) << c.keyword_line;
        const RunOptions again = run_options_from_keywords(words);
        EXPECT_EQ(again.stepping, c.stepping) << c.keyword_line;
        EXPECT_EQ(again.straggling_propagation, c.propagation) << c.keyword_line;
    }
    EXPECT_EQ(words_of(options_for("RBS,RK4,STRPROP")), words_of(options_for("RBS")));
    EXPECT_EQ(words_of(options_for("RBS,TAYLOR4")), words_of(options_for("RBS")));
}

}  // namespace
}  // namespace sintrel
