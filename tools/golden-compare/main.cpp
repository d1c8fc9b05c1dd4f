// golden-compare: the golden-folder test of the engine's example runs, and the
// numeric file comparison it is built on.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/golden-compare/case_runner.h"
#include "tools/golden-compare/path_compare.h"
#include "tools/golden-compare/tolerance.h"

namespace {

constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

constexpr const char* kUsage =
    "usage:\n"
    "  golden-compare compare EXPECTED ACTUAL TOLERANCE_FILE\n"
    "      compares two files, or every file of two folders (for example the\n"
    "      kept run folders of two engine builds, bench/run-engine-bench.sh -k)\n"
    "  golden-compare check ENGINE SOURCE_ROOT CASE_FOLDER [--keep]\n"
    "      runs the engine on the case and compares with CASE_FOLDER/expected\n"
    "      (--keep leaves the run folder in place)\n"
    "  golden-compare update ENGINE SOURCE_ROOT CASE_FOLDER\n"
    "      runs the engine on the case and rewrites CASE_FOLDER/expected\n"
    "exit status: 0 same, 1 different, 2 usage or other trouble\n";

int compare_command(const std::filesystem::path& expected, const std::filesystem::path& actual,
                    const std::filesystem::path& tolerance_file) {
    using namespace korvane::golden;
    return compare_paths(expected, actual, read_tolerance_file(tolerance_file), std::cout)
               ? kExitSame
               : kExitDifferent;
}

int run(const std::vector<std::string>& args) {
    using namespace korvane::golden;
    if (args.size() == 4 && args[0] == "compare") return compare_command(args[1], args[2], args[3]);
    if (args.size() == 4 && args[0] == "update") {
        return update_case({args[1], args[2], args[3]}, std::cout) ? kExitSame : kExitTrouble;
    }
    const bool keep = args.size() == 5 && args[4] == "--keep";
    if ((args.size() == 4 || keep) && args[0] == "check") {
        return check_case({args[1], args[2], args[3]}, std::cout, keep) ? kExitSame
                                                                        : kExitDifferent;
    }
    std::cerr << kUsage;
    return kExitTrouble;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "golden-compare: " << error.what() << '\n';
        return kExitTrouble;
    }
}
