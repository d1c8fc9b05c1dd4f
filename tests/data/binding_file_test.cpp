// "EBinding.dat": 22 header lines, then one line per element Z = 1..92 with
// the K, L2, L3, M3, M4, M5 edges; the word count selects the X-ray lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/data_text.h"

namespace {

using data_test::number;
using data_test::split_words;

constexpr std::size_t kHeaderLines = 22;

struct EdgeLine {
    std::vector<std::string> words;
    double edge_ev(std::size_t word) const {  // words 3..8 (1-based), 0 when absent
        return words.size() >= word ? number(words[word - 1]) : 0.0;
    }
};

std::vector<EdgeLine> read_element_lines() {
    const auto lines = data_test::read_lines(data_test::data_file("EBinding.dat"));
    EXPECT_EQ(lines.size(), kHeaderLines + 92);
    std::vector<EdgeLine> elements;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
        elements.push_back(EdgeLine{split_words(lines[i])});
    }
    return elements;
}

TEST(BindingFile, HasTheHeaderThenZ1To92InOrderWithMeaningfulWordCounts) {
    const auto lines = data_test::read_lines(data_test::data_file("EBinding.dat"));
    for (std::size_t i = 0; i < kHeaderLines; ++i) {
        EXPECT_EQ(lines.at(i).substr(0, 1), "#") << "header line " << i + 1;
        EXPECT_LT(lines.at(i).size(), 200u);
    }
    const auto elements = read_element_lines();
    ASSERT_EQ(elements.size(), 92u);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& words = elements[i].words;
        EXPECT_EQ(number(words.at(0)), static_cast<double>(i + 1));
        EXPECT_TRUE(words.size() == 3 || words.size() == 6 || words.size() == 9 ||
                    words.size() == 11)
            << "Z=" << i + 1 << " has " << words.size() << " words";
    }
    EXPECT_EQ(elements[13].words.at(1), "Si");
    EXPECT_EQ(elements[91].words.at(1), "U");
}

TEST(BindingFile, EveryLineTheEngineDerivesIsAPositiveEnergy) {
    for (const EdgeLine& e : read_element_lines()) {
        const std::size_t n = e.words.size();
        const double k = e.edge_ev(3), l2 = e.edge_ev(4), l3 = e.edge_ev(5);
        const double m3 = e.edge_ev(6), m4 = e.edge_ev(7), m5 = e.edge_ev(8);
        if (n == 6 || n == 9 || n >= 11) {
            EXPECT_GT(l3, 0.0) << e.words[1];
            EXPECT_GT(l2, 0.0) << e.words[1];
            EXPECT_GT(k - l2, 0.0) << e.words[1];
        }
        if (n == 9 || n >= 11) {
            EXPECT_GT(m3, 0.0) << e.words[1];
        }
        if (n >= 11) {
            EXPECT_GT(m4, 0.0) << e.words[1];
            EXPECT_GT(m5, 0.0) << e.words[1];
            EXPECT_GT(l3 - m5, 0.0) << e.words[1];
        }
    }
}

TEST(BindingFile, EdgesAndDerivedLinesAgreeWithPublishedValues) {
    const auto elements = read_element_lines();
    const EdgeLine& cu = elements.at(28);
    EXPECT_DOUBLE_EQ(cu.edge_ev(3), 8978.9);               // Cu K edge
    EXPECT_DOUBLE_EQ(elements.at(13).edge_ev(3), 1838.9);  // Si K edge

    // Line energies as the engine derives them from the edges, against the
    // X-ray Data Booklet (Bearden 1967) emission energies, within 0.3%.
    const struct {
        int z;
        double ka1_ev, kb1_ev, la1_ev;  // 0 = line not derived
    } cases[] = {{14, 1739.98, 1835.94, 0.0},
                 {29, 8047.78, 8905.29, 929.7},
                 {47, 22162.92, 24942.4, 2984.31},
                 {79, 68803.7, 77984.0, 9713.3}};
    for (const auto& c : cases) {
        const EdgeLine& e = elements.at(static_cast<std::size_t>(c.z - 1));
        const double k = e.edge_ev(3), l3 = e.edge_ev(5), m3 = e.edge_ev(6), m5 = e.edge_ev(8);
        EXPECT_NEAR(k - l3, c.ka1_ev, 3e-3 * c.ka1_ev) << e.words[1] << " Ka1";
        EXPECT_NEAR(k - m3, c.kb1_ev, 3e-3 * c.kb1_ev) << e.words[1] << " Kb1";
        if (c.la1_ev > 0.0) {
            ASSERT_GE(e.words.size(), 11u) << e.words[1];
            EXPECT_NEAR(l3 - m5, c.la1_ev, 3e-3 * c.la1_ev) << e.words[1] << " La1";
        }
    }
}

}  // namespace
