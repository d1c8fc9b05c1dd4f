#include "engine/command_line.h"

#include "engine/engine_stop.h"

namespace sintrel {

namespace {

// Options are compared as 8-character words: "-s" matches "-s" only.
using OptionText = FixedText<kOptionWordLength>;

[[noreturn]] void stop_with_usage(std::vector<std::string> before = {}) {
    std::vector<std::string> lines = std::move(before);
    for (std::string& line : usage_lines()) lines.push_back(std::move(line));
    throw EngineStop(std::move(lines));
}

}  // namespace

std::vector<std::string> usage_lines() {
    return {
        "*****************************",
        "*  Ion Scattering Spectral  *",
        "*****************************",
        "Usage : % a.out [-s strag_file] [-in pcl_file]",
        "          [-out pcl_file]",
        "Ex. : % a.out",
        "    : % a.out -s strag.dat",
        "    : % a.out -in p0000p0000.pcl",
        "    : % a.out -in p0547p0450.pcl -out p0547m1500.pcl",
        "    : % a.out -s strag.dat -in p0000p0000.pcl",
    };
}

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    if (arguments.size() % 2 != 0) stop_with_usage();
    CommandLine command_line;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const OptionText option(arguments[i]);
        const std::string& value = arguments[i + 1];
        // A longer name would be cut and might name another file.
        if (value.size() > FileName::size()) {
            stop_with_usage({"File name too long (at most " + std::to_string(FileName::size()) +
                             " characters): " + value});
        }
        if (option == "-s") {
            command_line.input = FileName(value);
        } else if (option == "-in") {
            command_line.close_encounter_in = FileName(value);
        } else if (option == "-out") {
            command_line.close_encounter_out = FileName(value);
        } else {
            stop_with_usage();
        }
    }
    return command_line;
}

}  // namespace sintrel
