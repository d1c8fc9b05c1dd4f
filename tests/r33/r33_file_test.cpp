// The R33 reader: the variants of the format that must be read, with the
// values they give, and malformed files with the line and fault named.

#include "engine/crosssec/r33_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/r33/r33_test_files.h"

namespace {

using namespace sintrel;
using r33_test::kOxygenData;
using r33_test::kOxygenHeader;
using r33_test::with_line;

R33Table read_text(const std::string& text) {
    std::istringstream input(text);
    return read_r33(input, "test.r33");
}

std::string crlf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<double> energies_keV;
    std::vector<double> values;  // barn/sr, or ratios
    R33Values values_are;
    int incident_z;
    int target_z;
    double incident_mass_amu;
    double target_mass_amu;
    double theta_deg;
};

TEST(R33Reader, ReadsTheFormatVariantsIntoLaboratoryKeVAndBarnPerSr) {
    const auto barn = R33Values::CrossSection_barn_per_sr;
    const auto ratio = R33Values::RatioToRutherford;
    const std::string two_column_rr = with_line(kOxygenHeader, "Units:", "Units: rr") +
                                      "Data:\n1500 1.10\n2500 1.30\n";  // no EndData
    const std::string scaled =
        with_line(with_line(with_line(kOxygenHeader, "Enfactors:", "Enfactors: 1000, 0, 0, 1"),
                            "Sigfactors:", "Sigfactors: 2.0, 0.0"),
                  "Units:", "Units: b") +
        "Data:\n1.0, 0.0, 0.3, 0.0\n1.5, 0.0, 0.4, 0.0\nEndData:\n";
    const std::string comments_and_other_keys =
        "COMMENT: a comment that goes on\n"
        "  on a second line without a key\n"
        "Source: made up\nAddress1: nowhere\nSerial Number: 0\nNvalues: 2\n" +
        kOxygenHeader + "Data:\n 1000.0,\t0.0,\t250.0,\t5.0 \n\n2000.0; 0.0; 500.0; 10.0\n" +
        "EndData:\nComment: after the data\n";
    const std::string ion_first =
        with_line(with_line(kOxygenHeader, "Masses:", "Masses: 1.008, 15.995, 1.008, 15.995"),
                  "Zeds:", "Zeds: 1, 8, 1, 8") +
        kOxygenData;
    const std::string alpha_ground_state =
        "Reaction: 12C(a,a0)12C\nMasses: 12.000, 4.003, 4.003, 12.000\nZeds: 6, 2, 2, 6\n"
        "Theta: 170.5\nUnits: MB/SR\nData:\n2000 0 80 0\n2000 0 100 0\n3000 0 60 0\n";
    const std::string natural_target =
        "Reaction: natSi(4He,4He)natSi\nMasses: 28.086, 4.003\nTheta: 150\nUnits: mb\n"
        "Data:\n2000 100\n2500 90\n";

    const ReadCase cases[] = {
        {"mb, four columns, EndData",
         kOxygenHeader + kOxygenData,
         {1000, 2000},
         {0.25, 0.5},
         barn,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"rr, two columns, no EndData",
         two_column_rr,
         {1500, 2500},
         {1.10, 1.30},
         ratio,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"Enfactors and Sigfactors scale, units b",
         scaled,
         {1000, 1500},
         {0.6, 0.8},
         barn,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"comment lines, other keys, commas, tabs, semicolons",
         comments_and_other_keys,
         {1000, 2000},
         {0.25, 0.5},
         barn,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"CRLF line ends",
         crlf(kOxygenHeader + kOxygenData),
         {1000, 2000},
         {0.25, 0.5},
         barn,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"CRLF without EndData",
         crlf(two_column_rr),
         {1500, 2500},
         {1.10, 1.30},
         ratio,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"masses and zeds with the ion first",
         ion_first,
         {1000, 2000},
         {0.25, 0.5},
         barn,
         1,
         8,
         1.008,
         15.995,
         165.0},
        {"alpha to ground state, points at one energy averaged",
         alpha_ground_state,
         {2000, 3000},
         {0.09, 0.06},
         barn,
         2,
         6,
         4.003,
         12.0,
         170.5},
        {"natural target without Zeds",
         natural_target,
         {2000, 2500},
         {0.1, 0.09},
         barn,
         2,
         14,
         4.003,
         28.086,
         150.0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const R33Table table = read_text(c.text);
        ASSERT_EQ(table.energies_keV.size(), c.energies_keV.size());
        for (std::size_t i = 0; i < c.energies_keV.size(); ++i) {
            EXPECT_DOUBLE_EQ(table.energies_keV[i], c.energies_keV[i]);
            EXPECT_DOUBLE_EQ(table.values[i], c.values[i]);
        }
        EXPECT_EQ(table.values_are, c.values_are);
        EXPECT_EQ(table.incident_z, c.incident_z);
        EXPECT_EQ(table.target_z, c.target_z);
        EXPECT_DOUBLE_EQ(table.incident_mass_amu, c.incident_mass_amu);
        EXPECT_DOUBLE_EQ(table.target_mass_amu, c.target_mass_amu);
        EXPECT_DOUBLE_EQ(table.theta_deg, c.theta_deg);
        EXPECT_TRUE(table.reaction.is_elastic());
    }
}

struct BadCase {
    const char* name;
    std::string text;
    int line;  // 0: the whole file
    const char* message_part;
};

TEST(R33Reader, RefusesMalformedFilesNamingTheLineAndTheFault) {
    const std::string& h = kOxygenHeader;
    const std::string& d = kOxygenData;
    const BadCase cases[] = {
        {"no Data line", h, 0, "no \"Data:\" line"},
        {"a word that is not a number", h + "Data:\n1000 0 250 5\n2000 0 5OO 10\n", 13,
         "not a number in the data: \"5OO\""},
        {"decreasing energies", h + "Data:\n2000 0 250 5\n1000 0 500 10\n", 13,
         "energies must increase"},
        {"three numbers on a data line", h + "Data:\n1000 0 250\n", 12, "this one holds 3"},
        {"one point only", h + "Data:\n1000 0 250 5\nEndData:\n", 11, "fewer than two"},
        {"a negative cross section", h + "Data:\n1000 0 -250 5\n2000 0 1 0\n", 12, "negative"},
        {"a non-positive energy", h + "Data:\n0 0 250 5\n2000 0 1 0\n", 12, "not positive"},
        {"a non-elastic reaction", with_line(h, "Reaction:", "Reaction: 16O(p,a)13N") + d, 2,
         "16O(p,a)13N is not elastic"},
        {"an excited outgoing proton", with_line(h, "Reaction:", "Reaction: 16O(p,p1)16O") + d, 2,
         "16O(p,p1)16O is not elastic"},
        {"a Q value other than 0", with_line(h, "Qvalue:", "Qvalue: 0, 870, 0, 0, 0") + d, 5,
         "Qvalue 870 is not 0"},
        {"masses of another reaction",
         with_line(h, "Masses:", "Masses: 15.995, 4.003, 4.003, 15.995") + d, 3,
         "do not match the reaction 16O(p,p)16O"},
        {"masses of another residual",
         with_line(h, "Masses:", "Masses: 15.995, 1.008, 1.008, 12.000") + d, 3,
         "do not match the reaction 16O(p,p)16O"},
        {"zeds of another reaction", with_line(h, "Zeds:", "Zeds: 8, 2, 2, 8") + d, 4,
         "Zeds \"8, 2, 2, 8\" do not match"},
        {"an unreadable reaction", with_line(h, "Reaction:", "Reaction: O16 p p") + d, 2,
         "unreadable reaction"},
        {"no reaction", with_line(h, "Reaction:", "Comment: none") + d, 0, "no \"Reaction:\" line"},
        {"no masses", with_line(h, "Masses:", "Comment: none") + d, 0, "no \"Masses:\" line"},
        {"no angle", with_line(h, "Theta:", "Comment: none") + d, 0, "no \"Theta:\" line"},
        {"an angle above 180 degrees", with_line(h, "Theta:", "Theta: 195") + d, 7, "Theta"},
        {"no units", with_line(h, "Units:", "Comment: none") + d, 0, "no \"Units:\" line"},
        {"unknown units", with_line(h, "Units:", "Units: furlongs") + d, 10,
         "unknown units \"furlongs\""},
        {"an angular distribution", with_line(h, "Distribution:", "Distribution: Angle") + d, 6,
         "angular distribution"},
        {"an energy offset in Enfactors",
         with_line(h, "Enfactors:", "Enfactors: 1.0, 5.0, 0.0, 1.0") + d, 8,
         "only a scale factor is applied"},
        {"an offset in Sigfactors", with_line(h, "Sigfactors:", "Sigfactors: 1.0, 0.5") + d, 9,
         "only a scale factor is applied"},
        {"a word that is not a number in Masses",
         with_line(h, "Masses:", "Masses: 15.995, one, 1.008, 15.995") + d, 3,
         "not a number in \"Masses:\""},
        {"a key given twice", h + "Theta: 170\n" + d, 11, "a second \"Theta:\" line"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read_text(c.text);
            ADD_FAILURE() << "read without complaint";
        } catch (const FileLineError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_NE(error.problem().find(c.message_part), std::string::npos) << error.what();
            const std::string where =
                c.line > 0 ? "test.r33:" + std::to_string(c.line) + ": " : "test.r33: ";
            EXPECT_EQ(std::string(error.what()).rfind(where, 0), 0u) << error.what();
        }
    }
}

TEST(R33Reader, NamesAFileThatCannotBeOpened) {
    const r33_test::ScratchFolder folder("missing");
    try {
        read_r33_file(folder.path() / "absent.r33");
        ADD_FAILURE() << "read a missing file";
    } catch (const FileLineError& error) {
        EXPECT_NE(std::string(error.what()).find("absent.r33: cannot open"), std::string::npos)
            << error.what();
    }
    const std::filesystem::path file = folder.write("O16pp.r33", kOxygenHeader + kOxygenData);
    EXPECT_EQ(read_r33_file(file).file, file);
}

TEST(R33Reaction, ReadsNucleiAndTellsElasticScattering) {
    const struct {
        const char* text;
        bool readable;
        bool elastic;
    } cases[] = {
        {"28Si(p,p)28Si", true, true},     {"16O(a,a)16O", true, true},
        {"12C(p,p0)12C", true, true},      {"14N(alpha,alpha)14N", true, true},
        {" 7Li(4He,4He)7Li ", true, true}, {"16O(p,a)13N", true, false},
        {"16O(d,p)17O", true, false},      {"12C(p,p')12C", true, false},
        {"16O(p,p)17O", true, false},      {"16O(p,g)17F", true, false},
        {"16Xx(p,p)16Xx", false, false},   {"16O(p,p", false, false},
        {"O(p,p)O", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto reaction = parse_reaction(c.text);
        ASSERT_EQ(reaction.has_value(), c.readable);
        if (reaction) {
            EXPECT_EQ(reaction->is_elastic(), c.elastic);
        }
    }
    const auto silicon = parse_reaction("28Si(p,p)28Si");
    ASSERT_TRUE(silicon);
    EXPECT_EQ(silicon->target.z, 14);
    EXPECT_EQ(silicon->target.mass_number, 28);
    EXPECT_EQ(silicon->incident.z, 1);
    EXPECT_EQ(silicon->incident.mass_number, 1);
    EXPECT_EQ(nucleus_name(silicon->target), "28Si");
}

}  // namespace
