// The comparison of two existing result sets, as the benchmark uses it: the
// kept run folders of an engine build before and after a change.

#include "tools/golden-compare/path_compare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tools/golden-compare/scratch_folder.h"

namespace korvane::golden {
namespace {

namespace fs = std::filesystem;

// The tolerance of the benchmark's before/after comparison.
constexpr Tolerance kStrict{1e-9, 1e-12, 1.0};

void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Two kept run folders of one benchmark case, "before" and "after", holding
// the same total spectrum and run log until a test changes the "after" side.
class KeptRunFolders : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::path& side : {before(), after()}) {
            write_text(side / "rbs-pileup/spc/meis.spc", kSpectrum);
            write_text(side / "rbs-pileup/stdout.txt", " Version : 0.98.32\n Convolution\n");
        }
    }

    fs::path before() const { return scratch_.path() / "before"; }
    fs::path after() const { return scratch_.path() / "after"; }

    bool compare(std::string& report) const {
        std::ostringstream out;
        const bool same = compare_paths(before(), after(), kStrict, out);
        report = out.str();
        return same;
    }

    static constexpr const char* kSpectrum = "   367    19000.912\n   368    18890.004\n";
    ScratchFolder scratch_{"korvane-golden-path-compare-test"};
};

TEST_F(KeptRunFolders, AgreeWhenOnlyTheLastPrintedDigitMoves) {
    write_text(after() / "rbs-pileup/spc/meis.spc", "   367    19000.913\n   368    18890.004\n");
    std::string report;
    EXPECT_TRUE(compare(report)) << report;
    EXPECT_NE(report.find("2 file(s) compared, 0 differ, 0 missing, 0 extra"), std::string::npos)
        << report;
}

TEST_F(KeptRunFolders, DifferWhenAYieldOrAChannelMoves) {
    struct Case {
        const char* spectrum;
        const char* field;
    };
    const Case cases[] = {
        {"   367    19000.914\n   368    18890.004\n",
         "expected \"19000.912\", actual \"19000.914\""},
        {"   367    19190.921\n   368    18890.004\n",
         "expected \"19000.912\", actual \"19190.921\""},
        {"   366    19000.912\n   368    18890.004\n", "expected \"367\", actual \"366\""},
    };
    for (const Case& c : cases) {
        write_text(after() / "rbs-pileup/spc/meis.spc", c.spectrum);
        std::string report;
        EXPECT_FALSE(compare(report)) << c.spectrum;
        EXPECT_NE(report.find("rbs-pileup/spc/meis.spc: 1 line(s) differ"), std::string::npos)
            << report;
        EXPECT_NE(report.find(c.field), std::string::npos) << report;
    }
}

TEST_F(KeptRunFolders, DifferWhenAFileIsMissingOrExtra) {
    fs::rename(after() / "rbs-pileup/spc/meis.spc", after() / "rbs-pileup/spc/meis.eng");
    std::string report;
    EXPECT_FALSE(compare(report));
    EXPECT_NE(report.find("rbs-pileup/spc/meis.spc: expected, but the run did not write it"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("rbs-pileup/spc/meis.eng: written by the run, but not in the expected"),
              std::string::npos)
        << report;
}

TEST_F(KeptRunFolders, TwoSingleFilesAreComparedLineByLine) {
    write_text(after() / "rbs-pileup/stdout.txt", " Version : 0.98.32\n Convolutoin\n");
    std::ostringstream out;
    EXPECT_FALSE(compare_paths(before() / "rbs-pileup/stdout.txt",
                               after() / "rbs-pileup/stdout.txt", kStrict, out));
    EXPECT_NE(out.str().find("line 2, field 1: expected \"Convolution\", actual \"Convolutoin\""),
              std::string::npos)
        << out.str();
    std::ostringstream same;
    EXPECT_TRUE(compare_paths(before() / "rbs-pileup/spc/meis.spc",
                              after() / "rbs-pileup/spc/meis.spc", kStrict, same));
}

TEST_F(KeptRunFolders, AWrongPathIsTroubleNotAnAgreement) {
    fs::create_directories(scratch_.path() / "empty-before");
    fs::create_directories(scratch_.path() / "empty-after");
    std::ostringstream out;
    // A folder against a path that does not exist, a folder against a file,
    // and two empty folders (a typing error must not pass as "no difference").
    EXPECT_THROW(compare_paths(before(), scratch_.path() / "aftr", kStrict, out),
                 std::runtime_error);
    EXPECT_THROW(compare_paths(before(), after() / "rbs-pileup/stdout.txt", kStrict, out),
                 std::runtime_error);
    EXPECT_THROW(compare_paths(scratch_.path() / "empty-before", scratch_.path() / "empty-after",
                               kStrict, out),
                 std::runtime_error);
    EXPECT_THROW(compare_paths(scratch_.path() / "no-such-file", after() / "rbs-pileup/stdout.txt",
                               kStrict, out),
                 std::runtime_error);
}

}  // namespace
}  // namespace korvane::golden
