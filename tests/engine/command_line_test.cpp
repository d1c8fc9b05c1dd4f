#include "engine/command_line.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using Args = std::vector<std::string>;
using testing::stop_lines;

TEST(CommandLine, OptionValuePairs) {
    const CommandLine none = parse_command_line({});
    EXPECT_EQ(none.input, "NULL");
    EXPECT_EQ(none.close_encounter_in, "NULL");
    EXPECT_EQ(none.close_encounter_out, "NULL");

    const CommandLine all =
        parse_command_line(Args{"-in", "p0547p0450.pcl", "-s", "my.dat", "-out", "out.pcl"});
    EXPECT_EQ(all.input, "my.dat");
    EXPECT_EQ(all.close_encounter_in, "p0547p0450.pcl");
    EXPECT_EQ(all.close_encounter_out, "out.pcl");

    // A later pair overrides an earlier one.
    EXPECT_EQ(parse_command_line(Args{"-s", "first.dat", "-s", "second.dat"}).input, "second.dat");
}

TEST(CommandLine, WrongArgumentsPrintTheUsageText) {
    const std::vector<Args> wrong{
        {"-s"},                  // odd count
        {"-s", "a.dat", "-in"},  // odd count
        {"-x", "value"},         // unknown option
        {"-S", "a.dat"},         // options are case-sensitive
        {"-sfile", "a.dat"},     // an option is a whole word
        {"strag.dat", "-s"},
    };
    for (const Args& args : wrong) {
        EXPECT_EQ(stop_lines([&] { parse_command_line(args); }), usage_lines()) << args.front();
    }
    const auto usage = usage_lines();
    ASSERT_EQ(usage.size(), 10u);
    EXPECT_EQ(usage[3], "Usage : % a.out [-s strag_file] [-in pcl_file]");
    EXPECT_EQ(usage[9], "    : % a.out -s strag.dat -in p0000p0000.pcl");
}

TEST(CommandLine, OverlongFileNameIsRefusedNotCut) {
    const std::string name(FileName::size() + 1, 'a');
    const auto lines = stop_lines([&] { parse_command_line(Args{"-s", name}); });
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_NE(lines[0].find("File name too long"), std::string::npos);
    const std::string longest(FileName::size(), 'b');
    EXPECT_EQ(parse_command_line(Args{"-s", longest}).input.str(), longest);
}

}  // namespace
}  // namespace sintrel
