#include "tools/srim2table/srim_output.h"
#include "engine/units_and_constants.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace sintrel::srim2table {

namespace {

const std::map<std::string, double> kKeVPerEnergyUnit = {
    {"eV", kKevPerEv}, {"keV", 1.0}, {"MeV", kKevPerMev}, {"GeV", kKevPerGev}};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool read_number(const std::string& word, double& value) {
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

bool starts_with_dashes(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line.compare(first, 5, "-----") == 0;
}

class Parser {
public:
    explicit Parser(const std::filesystem::path& path) : path_(path) {}

    SrimStoppingTable parse() {
        std::ifstream in(path_);
        if (!in) fail("cannot open the file");
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            handle(line);
        }
        if (table_.ion_z == 0) fail("no \"Ion = <name> [Z]\" line");
        if (targets_ != 1)
            fail("the target must be a single element (found " + std::to_string(targets_) + ")");
        if (table_.energies_kev.size() < 2) fail("fewer than two data lines");
        if (factor_ <= 0.0) fail("no \"eV / (1E15 atoms/cm2)\" line in the unit table");
        for (double& s : table_.electronic) s *= factor_;
        for (double& s : table_.nuclear) s *= factor_;
        return table_;
    }

private:
    enum class Section { Header, Composition, Data, Footer };

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(path_.string() + ": " + what);
    }

    void handle(const std::string& line) {
        const std::vector<std::string> words = words_of(line);
        switch (section_) {
            case Section::Header:
                read_header_line(line, words);
                break;
            case Section::Composition:
                if (line.find("====") != std::string::npos) {
                    section_ = Section::Header;
                } else if (words.size() >= 3 && words[0] != "----" && words[0] != "Atom" &&
                           words[0] != "Name") {
                    double z = 0.0;
                    if (!read_number(words[1], z)) fail("unreadable composition line: " + line);
                    table_.target_z = static_cast<int>(z);
                    ++targets_;
                }
                break;
            case Section::Data:
                if (starts_with_dashes(line)) {
                    section_ = Section::Footer;
                } else if (!words.empty()) {
                    read_data_line(line, words);
                }
                break;
            case Section::Footer:
                if (line.find("eV / (1E15 atoms/cm2)") != std::string::npos && !words.empty()) {
                    if (!read_number(words[0], factor_)) fail("unreadable unit factor: " + line);
                }
                break;
        }
    }

    void read_header_line(const std::string& line, const std::vector<std::string>& words) {
        if (line.find("SRIM version") != std::string::npos && !words.empty()) {
            table_.version = words.back();
        } else if (line.find("Ion =") != std::string::npos) {
            const std::size_t open = line.find('[');
            const std::size_t close = line.find(']', open);
            if (open == std::string::npos || close == std::string::npos)
                fail("unreadable ion line: " + line);
            table_.ion_z = std::atoi(line.substr(open + 1, close - open - 1).c_str());
        } else if (line.find("Target  Composition") != std::string::npos ||
                   line.find("Target Composition") != std::string::npos) {
            section_ = Section::Composition;
        } else if (starts_with_dashes(line) &&
                   line.find("---------- ----------") != std::string::npos) {
            section_ = Section::Data;  // the ruler under the column titles
        }
    }

    void read_data_line(const std::string& line, const std::vector<std::string>& words) {
        double energy = 0.0, electronic = 0.0, nuclear = 0.0;
        const auto unit =
            words.size() >= 4 ? kKeVPerEnergyUnit.find(words[1]) : kKeVPerEnergyUnit.end();
        if (unit == kKeVPerEnergyUnit.end() || !read_number(words[0], energy) ||
            !read_number(words[2], electronic) || !read_number(words[3], nuclear)) {
            fail("unreadable data line: " + line);
        }
        const double e_kev = energy * unit->second;
        if (!table_.energies_kev.empty() && e_kev <= table_.energies_kev.back()) {
            fail("energies do not increase at: " + line);
        }
        table_.energies_kev.push_back(e_kev);
        table_.electronic.push_back(electronic);
        table_.nuclear.push_back(nuclear);
    }

    std::filesystem::path path_;
    SrimStoppingTable table_;
    Section section_ = Section::Header;
    int targets_ = 0;
    double factor_ = 0.0;
};

}  // namespace

SrimStoppingTable read_srim_stopping_table(const std::filesystem::path& path) {
    return Parser(path).parse();
}

}  // namespace sintrel::srim2table
