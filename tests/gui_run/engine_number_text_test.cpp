#include "gui/run/engine_number_text.h"

#include <gtest/gtest.h>

#include "engine/text_helpers.h"

namespace korvane {
namespace {

TEST(IsEngineWordNumber, OnlyWhatTheEnginesWordReaderTakesAsIs) {
    struct Case {
        const char* text;
        bool engine_reads_it;
    };
    const Case cases[] = {
        {"0.33333", true},
        {"5", true},
        {".5", true},
        {"5.", true},
        {"1e-5", true},
        {"2.5E3", true},
        {"-1", true},
        {"+0.5", false},
        {"1e+5", false},
        {"1d5", false},
        {"1e", false},
        {".", false},
        {"", false},
        {"0x10", false},
        {"1 2", false},
        {"0.5abc", false},
        {"0.123456789012345678901234567", true},       // 29 characters
        {"0.1234567890123456789012345678901", false},  // cut by the engine
    };
    for (const Case& c : cases) EXPECT_EQ(IsEngineWordNumber(c.text), c.engine_reads_it) << c.text;
}

TEST(EngineWordNumber, TheEngineReadsBackTheSameValue) {
    for (double value :
         {0.0, 0.1, 0.33333, 1.0 / 3.0, 2.5e-7, 1e20, 123456789.125, 1.23e-5, 27.9769265}) {
        const std::string text = EngineWordNumber(value);
        EXPECT_TRUE(IsEngineWordNumber(text)) << text;
        EXPECT_EQ(sintrel::parse_real(text), value) << text;
    }
}

TEST(EngineWordText, TypedTextStaysWhenTheEngineReadsIt) {
    EXPECT_EQ(EngineWordText("0.33333", 0.33333), "0.33333");
    EXPECT_EQ(EngineWordText("+0.33333", 0.33333), "0.33333");
    EXPECT_EQ(EngineWordText("1e+3", 1000.0), "1000");
}

}  // namespace
}  // namespace korvane
