// Warnings of the run log: the exit-angle warning written while the input is
// read, and the filter that prints a warning repeated per channel only once
// with a count.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/exit_angle_warning.h"
#include "engine/input_reader.h"
#include "engine/physics/peak_shape.h"
#include "engine/repeated_warnings.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::lines_of;
using testing::read_file;
using testing::write_file;

constexpr double kRadiansPerDegree = 0.01745329251993889;
constexpr char kSigma0Warning[] = " Warning : sigma0 = 0 in EMG function";

// The bundled RBS example with another angle line, read as the engine does;
// the run log of the reading.
std::string log_of_reading_with_angles(const std::string& angle_line) {
    std::vector<std::string> lines =
        lines_of(read_file(std::string(KORVANE_SOURCE_DIR) + "/examples/rbs-au-si/strag.dat"));
    lines.at(32) = angle_line;
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    ContextFixture fixture;
    write_file(fixture.folder() / "strag.dat", text);
    auto state = make_run_state();
    read_input(fixture.context(), *state);
    return fixture.log();
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(ExitAngleWarning, OnlyAtNinetyDegreesOrMoreFromTheNormal) {
    struct Case {
        double angle_deg;
        bool warns;
    };
    for (const Case c : {Case{10.0, false}, Case{89.9, false}, Case{90.0, true}, Case{95.0, true},
                         Case{-95.0, true}, Case{180.0, true}}) {
        EXPECT_EQ(exit_angle_warning(c.angle_deg * kRadiansPerDegree).has_value(), c.warns)
            << c.angle_deg;
    }
    EXPECT_EQ(*exit_angle_warning(-95.0 * kRadiansPerDegree),
              " Warning. The emergent angle is 95 degrees from the surface normal: at 90 degrees "
              "or more the ion cannot leave the surface, so the spectra stay empty.");
}

TEST(ExitAngleWarning, TheInputReadingWritesItOnceAndGoesOn) {
    const std::string grazing = log_of_reading_with_angles(" 0.00, 95.00,  Incident and Emergent");
    EXPECT_EQ(count_of(grazing, "The emergent angle is 95 degrees"), 1) << grazing;
    const std::string normal = log_of_reading_with_angles(" 0.00, 10.00,  Incident and Emergent");
    EXPECT_EQ(count_of(normal, "emergent angle is"), 0) << normal;
}

TEST(RepeatedWarningLog, AWarningPerChannelIsPrintedOnceWithItsCount) {
    std::ostringstream target;
    {
        RepeatedWarningLog filtered(target);
        std::ostream& log = filtered.stream();
        log << " Incident Straggling & Stoppig Calc.\n";
        for (int channel = 0; channel < 1000; ++channel) {
            // A zero tail width: the shape is 0 and the warning comes.
            EXPECT_EQ(emg_value(100.0, 50.0, 0.0, log), 0.0);
            if (channel == 500) log << "   slab 2\n";
        }
        EXPECT_EQ(filtered.count(kSigma0Warning), 1000);
        filtered.write_counts();
    }
    EXPECT_EQ(target.str(),
              " Incident Straggling & Stoppig Calc.\n"
              " Warning : sigma0 = 0 in EMG function\n"
              "   slab 2\n"
              " Warning : sigma0 = 0 in EMG function : 1000 times in all (printed once)\n");
}

TEST(RepeatedWarningLog, ALogWithEachWarningOnceIsUnchanged) {
    const std::string text =
        " line one\n Warning : sigma0 = 0 in EMG function\n"
        " Warning : sigma = 0 in EMG function\n Warning ECUT !!  Layer= 3\n"
        " Warning ECUT !!  Layer= 3\n last line without end";
    std::ostringstream target;
    RepeatedWarningLog filtered(target);
    filtered.stream() << text;
    filtered.write_counts();
    // Only the listed per-channel warnings are counted; the rest passes as is.
    EXPECT_EQ(target.str(), text);
}

TEST(RepeatedWarningLog, APromptWithoutLineEndPassesOnAFlush) {
    std::ostringstream target;
    RepeatedWarningLog filtered(target);
    filtered.stream() << " Push RETURN key" << std::flush;
    EXPECT_EQ(target.str(), " Push RETURN key");
    // The start of a listed warning waits for its line end.
    filtered.stream() << "\n Warning : sig" << std::flush;
    EXPECT_EQ(target.str(), " Push RETURN key\n");
    filtered.stream() << "ma0 = 0 in EMG function\n";
    EXPECT_EQ(target.str(), " Push RETURN key\n Warning : sigma0 = 0 in EMG function\n");
}

}  // namespace
}  // namespace sintrel
