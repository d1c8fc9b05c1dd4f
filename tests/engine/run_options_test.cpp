#include "engine/run_options.h"
#include "engine/option_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text_helpers.h"

namespace sintrel {
namespace {

RunOptions options_for(const std::string& keyword_line) {
    RunOptions options;
    apply_keyword_words(split_line(keyword_line), options);
    apply_mode_defaults(options);
    return options;
}

// The eleven words in summary order: mode, calculation, stopping, cross
// section, isotopes, emergent energy, charge, layer-by-layer, peak shape,
// solid angle, pile-up.
std::string words_of(const RunOptions& o) {
    std::string text;
    for (const OptionWord* word :
         {&o.mode, &o.calculation, &o.stopping, &o.cross_section, &o.isotopes, &o.emergent_energy,
          &o.charge, &o.layer_by_layer, &o.peak_shape, &o.solid_angle, &o.pileup}) {
        text += word->str() + " ";
    }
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

TEST(RunOptions, TypedViewsOfTheWords) {
    const RunOptions rbs = options_for("RBS,EXACT,AVEMASS,HALF,EXCON,LLSOFF,EMG,LSLDANG,PILON");
    EXPECT_EQ(spectrometer_mode(rbs), SpectrometerMode::Rbs);
    EXPECT_EQ(calculation_mode(rbs), CalculationMode::exact);
    EXPECT_EQ(isotope_treatment(rbs), IsotopeTreatment::average_mass);
    EXPECT_EQ(emergent_energy(rbs), EmergentEnergy::half);
    EXPECT_EQ(charge_treatment(rbs), ChargeTreatment::ChargeExchange);
    EXPECT_FALSE(layer_by_layer_output(rbs));
    EXPECT_EQ(peak_shape(rbs), PeakShape::ExponentiallyModifiedGaussian);
    EXPECT_EQ(solid_angle_treatment(rbs), SolidAngleTreatment::LargeDisc);
    EXPECT_TRUE(pileup_correction(rbs));

    const RunOptions meis = options_for("MEIS");
    EXPECT_EQ(spectrometer_mode(meis), SpectrometerMode::Meis);
    EXPECT_EQ(calculation_mode(meis), CalculationMode::mean);
    EXPECT_EQ(isotope_treatment(meis), IsotopeTreatment::all);
    EXPECT_EQ(charge_treatment(meis), ChargeTreatment::EnergyDependent);
    EXPECT_EQ(peak_shape(meis), PeakShape::AsymmetricGaussian);
    EXPECT_EQ(solid_angle_treatment(meis), SolidAngleTreatment::SinglePoint);
    EXPECT_TRUE(layer_by_layer_output(meis));
    EXPECT_FALSE(pileup_correction(meis));

    EXPECT_EQ(charge_treatment(options_for("RBS")), ChargeTreatment::AllCharged);  // EXCOFF
    EXPECT_EQ(spectrometer_mode(options_for("CAICISS")), SpectrometerMode::Caiciss);

    // Before the defaults an unset option has no typed value.
    RunOptions unset;
    EXPECT_THROW(emergent_energy(unset), std::logic_error);
    EXPECT_THROW(peak_shape(unset), std::logic_error);
}

}  // namespace
}  // namespace sintrel
