// Telling a failed engine run from a normal one by how the engine ended and
// by the end of its log.
#include "gui/run/engine_verdict.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/keyword_summary.h"
#include "engine/run_options.h"
#include "engine/text_helpers.h"

namespace korvane {
namespace {

// The end of a normal run's log: the keyword summary, then a blank line.
constexpr const char* kNormalLog =
    " Version : 0.98.32\n"
    " strag.dat\n"
    "\n"
    "Simulation Mode        (MEIS,RBS,CAICISS,SORIS)          :RBS\n"
    "Asymmetric Shape       (AGAUS,EMG)                       :AGAUS\n"
    "Solid angle            (LSLDANG,ONESLD)                  :ONESLD\n"
    "Pileup correction      (PILON,PILOFF)                    :PILON\n"
    "\n";

// A missing data file: the engine names it, asks for the key and ends.
constexpr const char* kMissingFileLog =
    " Version : 0.98.32\n"
    " strag.dat\n"
    " Cannot open file  SRIM2011-He.dat\n"
    " Push RETURN key\n";

// A stop without the key prompt: the message is the log's last line.
constexpr const char* kInputErrorLog =
    " Version : 0.98.32\n"
    " Input Error! ns / channel must be above 0 in CAICISS mode\n";

EngineEnd Exited(int status) {
    return EngineEnd{.exit_code = status, .signal = std::nullopt};
}

struct VerdictCase {
    const char* name;
    EngineEnd end;
    const char* log;
    bool fails;
    const char* message_holds;  // a text the failure message must hold
};

TEST(EngineRunFailureTest, TellsFailedRunsFromNormalOnes) {
    const VerdictCase cases[] = {
        {"normal end", Exited(0), kNormalLog, false, ""},
        {"summary without a trailing line end", Exited(0),
         "Pileup correction      (PILON,PILOFF)                    :PILOFF", false, ""},
        {"missing data file, status 0", Exited(0), kMissingFileLog, true,
         "Cannot open file  SRIM2011-He.dat"},
        {"stop without prompt, status 0", Exited(0), kInputErrorLog, true,
         "Input Error! ns / channel must be above 0 in CAICISS mode"},
        {"status 1 after a stop", Exited(1), kMissingFileLog, true, "exit status 1"},
        {"status 2 after a whole summary", Exited(2), kNormalLog, true, "exit status 2"},
        {"crash", EngineEnd{.exit_code = std::nullopt, .signal = 11}, kNormalLog, true,
         "signal 11"},
        {"empty log", Exited(0), "", true, "wrote nothing"},
        {"blank log", Exited(0), "\n  \n", true, "wrote nothing"},
        {"cut short in the middle of the run", Exited(0),
         " Version : 0.98.32\n strag.dat\n Element  1\n", true, "Element  1"},
        {"an energy-loss line without the summary before it", Exited(0),
         " Version : 0.98.32\n Element  1\n"
         "Energy-loss Steps      (RK4)                     RK4     \n",
         true, "Element  1"},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> failure = EngineRunFailure(c.end, c.log);
        EXPECT_EQ(failure.has_value(), c.fails);
        if (failure) {
            EXPECT_NE(failure->find(c.message_holds), std::string::npos) << *failure;
        }
    }
}

// The summary the engine prints closes a normal run with every combination
// of the energy-loss choices, whose lines follow the pile-up line.
TEST(EngineRunFailureTest, TheEnginesSummaryWithEnergyLossLinesIsANormalEnd) {
    for (const char* keywords : {"RBS,AGAUS", "RBS,AGAUS,RK4", "MEIS,STRPROP", "RBS,RK4,STRPROP",
                                 "RBS,TAYLOR4", "MEIS,TAYLOR4,STRPROP"}) {
        SCOPED_TRACE(keywords);
        std::ostringstream log;
        log << " Version : 0.98.32\n strag.dat\n";
        sintrel::print_keyword_summary(
            sintrel::run_options_from_keywords(sintrel::split_line(keywords)), log);
        EXPECT_EQ(EngineRunFailure(Exited(0), log.str()), std::nullopt) << log.str();
    }
}

TEST(EngineRunFailureTest, QuotesTheStopWithoutThePromptAndKeepsItsOrder) {
    const std::optional<std::string> failure =
        EngineRunFailure(Exited(0),
                         " a\n b\n Data File Error (sigma0.dat)\n line 3: not a number\n"
                         " Push RETURN key\n\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, "a\nb\nData File Error (sigma0.dat)\nline 3: not a number");
}

TEST(EngineRunFailureTest, QuotesAtMostTheLastFewLines) {
    std::string log;
    for (int line = 1; line <= 10; ++line) log += " line " + std::to_string(line) + "\n";
    const std::optional<std::string> failure = EngineRunFailure(Exited(0), log);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, "line 7\nline 8\nline 9\nline 10");
}

}  // namespace
}  // namespace korvane
