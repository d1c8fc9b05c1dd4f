// The assignment file "crosssec.dat": writer and reader agree, faulty lines
// are named, a failed write leaves the old file, and loading reads every
// assigned R33 file into its isotope.

#include "engine/crosssec/crosssec_assignments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/r33/r33_test_files.h"

namespace {

using namespace sintrel;
using r33_test::kOxygenData;
using r33_test::kOxygenHeader;
using r33_test::ScratchFolder;
using r33_test::with_line;

std::string file_text(const std::filesystem::path& file) {
    std::ifstream input(file, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    return text.str();
}

TEST(CrossSectionAssignments, ReadBackWhatTheWriterWrote) {
    const ScratchFolder folder("round_trip");
    const std::vector<CrossSectionAssignment> written = {
        {8, 15.994915, "O16pp165.r33"},
        {14, 27.9769265, "sub folder/Si 28 pp.r33"},
        {8, 15.994915, (folder.path() / "elsewhere" / "O16pp170.r33").string()},
        {6, 12.0, " leading blank.r33"},
        {7, 14.003074, "#hash.r33"},
    };
    const std::filesystem::path file = folder.path() / "crosssec.dat";
    write_crosssec_assignment_file(file, written);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "crosssec.dat.tmp"));

    const std::vector<CrossSectionAssignment> read = read_crosssec_assignment_file(file);
    ASSERT_EQ(read.size(), written.size()) << file_text(file);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(written[i].r33_file.string());
        EXPECT_EQ(read[i].z, written[i].z);
        EXPECT_EQ(read[i].mass_amu, written[i].mass_amu);  // exactly: no digits lost
        const std::filesystem::path expected = written[i].r33_file.is_absolute()
                                                   ? written[i].r33_file
                                                   : folder.path() / written[i].r33_file;
        EXPECT_EQ(read[i].r33_file, expected);
    }
}

TEST(CrossSectionAssignments, SkipCommentsBlankLinesAndCarriageReturns) {
    std::istringstream input(
        "# header\r\n\r\n   # indented comment\r\n8\t15.995\tO16pp165.r33\r\n"
        "  14   27.977   \"quoted name.r33\"  \r\n");
    const auto read = read_crosssec_assignments(input, "crosssec.dat", "/data");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].z, 8);
    EXPECT_EQ(read[0].r33_file, std::filesystem::path("/data/O16pp165.r33"));
    EXPECT_EQ(read[1].mass_amu, 27.977);
    EXPECT_EQ(read[1].r33_file, std::filesystem::path("/data/quoted name.r33"));
}

TEST(CrossSectionAssignments, NameTheLineOfAFaultyAssignment) {
    const struct {
        const char* name;
        const char* line;
        const char* message_part;
    } cases[] = {
        {"no file", "8 15.995", "expected Z, mass in amu and an R33 file"},
        {"a symbol for Z", "O 15.995 O16.r33", "Z \"O\" is not a number"},
        {"a fractional Z", "8.5 15.995 O16.r33", "Z must be a whole number"},
        {"Z 0", "0 15.995 O16.r33", "Z must be a whole number"},
        {"Z beyond the table", "104 262 x.r33", "Z must be a whole number"},
        {"a mass that is not a number", "8 sixteen O16.r33", "the mass \"sixteen\""},
        {"a negative mass", "8 -16 O16.r33", "the mass must be"},
        {"a mass below Z", "8 3.0 O16.r33", "the mass must be"},
        {"an unclosed quote", "8 15.995 \"O16.r33", "closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream input(std::string("# assignments\n6 12.000 C12.r33\n") + c.line + "\n");
        try {
            read_crosssec_assignments(input, "crosssec.dat", ".");
            ADD_FAILURE() << "read without complaint";
        } catch (const FileLineError& error) {
            EXPECT_EQ(error.line(), 3);
            EXPECT_EQ(std::string(error.what()).rfind("crosssec.dat:3: ", 0), 0u) << error.what();
            EXPECT_NE(error.problem().find(c.message_part), std::string::npos) << error.what();
        }
    }
}

TEST(CrossSectionAssignments, WriterRefusesWhatTheReaderWouldRefuseAndKeepsTheOldFile) {
    const ScratchFolder folder("refused_write");
    const std::filesystem::path file = folder.path() / "crosssec.dat";
    write_crosssec_assignment_file(file, {{8, 15.994915, "O16.r33"}});
    const std::string before = file_text(file);
    const std::vector<CrossSectionAssignment> bad[] = {
        {{8, 15.994915, "O16.r33"}, {0, 15.994915, "O16.r33"}},
        {{8, 0.0, "O16.r33"}},
        {{8, 15.994915, ""}},
        {{8, 15.994915, "two\nlines.r33"}},
        {{8, 15.994915, "a \"quote\".r33"}},
    };
    for (const auto& assignments : bad) {
        EXPECT_THROW(write_crosssec_assignment_file(file, assignments), std::invalid_argument);
        EXPECT_EQ(file_text(file), before);
    }
    // A folder that does not exist: the failure names the file.
    try {
        write_crosssec_assignment_file(folder.path() / "absent" / "crosssec.dat",
                                       {{8, 15.994915, "O16.r33"}});
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const FileLineError& error) {
        EXPECT_NE(std::string(error.what()).find("crosssec.dat"), std::string::npos);
    }
}

TEST(CrossSectionAssignments, LoadGroupsTheTablesOfEachIsotope) {
    const ScratchFolder folder("load");
    folder.write("O16pp165.r33", kOxygenHeader + kOxygenData);
    folder.write("tables/O16pp170.r33",
                 with_line(kOxygenHeader, "Theta:", "Theta: 170") + "Data:\n1000 300\n2000 600\n");
    folder.write("Si28pp.r33",
                 "Reaction: 28Si(p,p)28Si\nMasses: 27.977, 1.008\nTheta: 165\nUnits: rr\n"
                 "Data:\n1000 1.0\n3000 1.2\n");
    const std::filesystem::path file = folder.write(
        "crosssec.dat",
        "8 15.994915 O16pp165.r33\n14 27.976927 Si28pp.r33\n8 15.995 tables/O16pp170.r33\n");
    const std::vector<IsotopeCrossSections> isotopes = load_assigned_cross_sections(file);
    ASSERT_EQ(isotopes.size(), 2u);
    EXPECT_EQ(isotopes[0].name(), "16O");
    ASSERT_EQ(isotopes[0].tables().size(), 2u);
    EXPECT_DOUBLE_EQ(isotopes[0].tables()[1]->theta_deg, 170.0);
    EXPECT_EQ(isotopes[1].name(), "28Si");
    ASSERT_EQ(isotopes[1].tables().size(), 1u);
    EXPECT_EQ(isotopes[1].tables()[0]->values_are, R33Values::RatioToRutherford);
}

TEST(CrossSectionAssignments, LoadPassesOnTheFaultOfAnAssignedFile) {
    const ScratchFolder folder("load_fault");
    folder.write("O16pa.r33",
                 with_line(kOxygenHeader, "Reaction:", "Reaction: 16O(p,a)13N") + kOxygenData);
    folder.write("O16pp.r33", kOxygenHeader + kOxygenData);
    const struct {
        const char* assignments;
        const char* message_part;
    } cases[] = {
        {"8 15.995 O16pa.r33\n", "O16pa.r33:2: the reaction 16O(p,a)13N is not elastic"},
        {"8 15.995 absent.r33\n", "absent.r33: cannot open the file"},
        {"14 27.977 O16pp.r33\n", "O16pp.r33: the table is for 16O, but it is assigned to 28Si"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments);
        const std::filesystem::path file = folder.write("crosssec.dat", c.assignments);
        try {
            load_assigned_cross_sections(file);
            ADD_FAILURE() << "loaded without complaint";
        } catch (const FileLineError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
