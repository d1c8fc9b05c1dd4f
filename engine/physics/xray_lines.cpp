#include "engine/physics/xray_lines.h"

#include <fstream>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/free_format_reader.h"
#include "engine/input_messages.h"
#include "engine/text_helpers.h"

namespace sintrel {

namespace {

constexpr char kBindingFileName[] = "EBinding.dat";
constexpr int kHeaderLines = 22;

// Word positions on an element's line (0-based).
constexpr int kSymbolWord = 1;
constexpr int kFirstEnergyWord = 2;
// K, L2 and L3 are read as plain decimal numbers, M3 .. M5 by the engine's
// number reader.
constexpr int kStrictEnergyWords = 3;

// Word counts that define which lines exist.
constexpr int kWordsForKAlpha = 6;
constexpr int kWordsForKBeta = 9;
constexpr int kWordsForLLines = 11;

void derive_lines(XrayElement& element) {
    auto& lines = element.line_energy_eV;
    const double k = element.binding(Shell::k);
    const int words = element.word_count;
    if (words == kWordsForKAlpha || words == kWordsForKBeta || words >= kWordsForLLines) {
        lines[static_cast<int>(XrayLine::ka1)] = k - element.binding(Shell::l3);
        lines[static_cast<int>(XrayLine::ka2)] = k - element.binding(Shell::l2);
        element.line_count = 2;
    }
    if (words == kWordsForKBeta || words >= kWordsForLLines) {
        lines[static_cast<int>(XrayLine::kb1)] = k - element.binding(Shell::m3);
        element.line_count = 3;
    }
    if (words >= kWordsForLLines) {
        lines[static_cast<int>(XrayLine::la1)] =
            element.binding(Shell::l3) - element.binding(Shell::m5);
        lines[static_cast<int>(XrayLine::lb1)] =
            element.binding(Shell::l2) - element.binding(Shell::m4);
        element.line_count = 5;
    }
}

}  // namespace

XrayLineTable read_binding_energies(std::istream& input, const std::string& file_name) {
    XrayLineTable table;
    FreeFormatReader reader(input, file_name);
    try {
        reader.skip_lines(kHeaderLines);
        for (XrayElement& element : table.elements) {
            const std::vector<std::string> words = split_line(reader.read_line());
            element.word_count = static_cast<int>(words.size());
            if (words.size() > kSymbolWord) element.symbol = FixedText<2>(words[kSymbolWord]);
            for (int shell = 0; shell < kBindingEnergiesPerElement; ++shell) {
                const int word = kFirstEnergyWord + shell;
                if (word >= element.word_count) break;
                double& energy = element.binding_energy_eV[shell];
                if (shell < kStrictEnergyWords) {
                    if (!parse_free_format_real(words[word], energy)) {
                        throw FreeFormatError(FreeFormatError::Kind::conversion, file_name,
                                              reader.line_number(), words[word]);
                    }
                } else {
                    energy = parse_real(words[word]);
                }
            }
            derive_lines(element);
        }
    } catch (const FreeFormatError& error) {
        throw EngineStop({read_error_line(error)});
    }
    return table;
}

XrayLineTable read_binding_energies(const DataFileLocator& data_files) {
    const auto path = data_files.find(kBindingFileName);
    std::ifstream file(path);
    if (!file)
        throw EngineStop({std::string("Cannot open file  ") + kBindingFileName},
                         /*wait_for_key=*/true);
    return read_binding_energies(file, kBindingFileName);
}

}  // namespace sintrel
