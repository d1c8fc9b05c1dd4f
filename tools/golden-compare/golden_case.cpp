#include "tools/golden-compare/golden_case.h"

#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/golden-compare/folder_compare.h"
#include "tools/golden-compare/keyword_lines.h"

namespace korvane::golden {
namespace {

bool climbs_out(const std::filesystem::path& path) {
    for (const auto& part : path.lexically_normal()) {
        if (part == "..") return true;
    }
    return false;
}

}  // namespace

GoldenCase parse_case_text(const std::string& text, const std::string& source_name) {
    GoldenCase golden_case;
    std::set<std::string> input_names;
    bool arguments_seen = false;
    for_each_keyword_line(text, [&](int line_number, const std::string&, const std::string& keyword,
                                    std::istringstream& words) {
        if (keyword == "input") {
            std::string path_text;
            std::string surplus;
            if (!(words >> path_text) || (words >> surplus))
                fail_at_line(source_name, line_number, "expected \"input <path>\"");
            const std::filesystem::path path(path_text);
            if (path.is_absolute() || climbs_out(path) || !path.has_filename())
                fail_at_line(
                    source_name, line_number,
                    "input \"" + path_text + "\" must be a file path below the source tree");
            if (!input_names.insert(path.filename().string()).second)
                fail_at_line(source_name, line_number,
                             "two inputs named \"" + path.filename().string() + "\"");
            golden_case.inputs.push_back(path);
        } else if (keyword == "arguments") {
            if (arguments_seen) fail_at_line(source_name, line_number, "\"arguments\" given twice");
            arguments_seen = true;
            std::string word;
            while (words >> word) golden_case.arguments.push_back(word);
        } else {
            fail_at_line(source_name, line_number, "unknown keyword \"" + keyword + "\"");
        }
    });
    if (golden_case.inputs.empty()) throw std::runtime_error(source_name + ": no input files");
    return golden_case;
}

GoldenCase read_case_file(const std::filesystem::path& path) {
    return parse_case_text(read_whole_file(path), path.string());
}

}  // namespace korvane::golden
