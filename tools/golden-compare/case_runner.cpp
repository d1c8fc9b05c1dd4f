#include "tools/golden-compare/case_runner.h"

#include <set>
#include <stdexcept>

#include "tools/golden-compare/comparison_report.h"
#include "tools/golden-compare/folder_compare.h"
#include "tools/golden-compare/tolerance.h"

namespace korvane::golden {
namespace {

constexpr const char* kRunFolderPrefix = "korvane-golden";

std::string case_name(const CaseRunRequest& request) {
    std::filesystem::path folder =
        std::filesystem::absolute(request.case_folder).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // written with a trailing '/'
    return folder.filename().string();
}

}  // namespace

void run_case(const CaseRunRequest& request, CaseRun& run) {
    const GoldenCase golden_case = read_case_file(request.case_folder / kCaseFileName);
    const std::filesystem::path& run_folder = run.folder.path();
    std::filesystem::create_directory(run_folder / kResultFolderName);

    std::set<std::string> input_names;
    for (const std::filesystem::path& input : golden_case.inputs) {
        const std::filesystem::path source = request.source_root / input;
        if (!std::filesystem::is_regular_file(source))
            throw std::runtime_error("case input " + source.string() + " is not a file");
        std::filesystem::copy_file(source, run_folder / input.filename());
        input_names.insert(input.filename().string());
    }

    run.engine_end =
        process::RunToEnd({std::filesystem::absolute(request.engine), golden_case.arguments,
                           run_folder, kStdoutFileName, kStderrFileName});
    for (std::string& name : list_files(run_folder)) {
        if (!input_names.contains(name)) run.written_files.push_back(std::move(name));
    }
}

bool check_case(const CaseRunRequest& request, std::ostream& out, bool keep_run_folder) {
    const std::string name = case_name(request);
    const Tolerance tolerance = read_tolerance_file(request.case_folder / kToleranceFileName);
    const std::filesystem::path expected_root = request.case_folder / kExpectedFolderName;
    if (!std::filesystem::is_directory(expected_root))
        throw std::runtime_error("case " + name + " has no expected set " + expected_root.string() +
                                 " (make golden-update writes it)");

    CaseRun run(std::string(kRunFolderPrefix) + "-" + name);
    if (keep_run_folder) run.folder.keep();
    run_case(request, run);

    out << "case " << name << ": engine " << run.engine_end.describe() << '\n';
    if (keep_run_folder) out << "run folder kept: " << run.folder.path().string() << '\n';
    const FolderComparison comparison = compare_file_sets(
        expected_root, list_files(expected_root), run.folder.path(), run.written_files, tolerance);
    print_folder_comparison(out, comparison, tolerance);
    const bool passed = run.engine_end.succeeded() && comparison.same();
    out << "case " << name << (passed ? ": PASSED" : ": FAILED") << '\n';
    return passed;
}

bool update_case(const CaseRunRequest& request, std::ostream& out) {
    const std::string name = case_name(request);
    CaseRun run(std::string(kRunFolderPrefix) + "-" + name);
    run_case(request, run);
    if (!run.engine_end.succeeded()) {
        out << "case " << name << ": engine " << run.engine_end.describe()
            << "; the expected set is left as it was\n";
        return false;
    }
    const std::filesystem::path expected_root = request.case_folder / kExpectedFolderName;
    std::filesystem::remove_all(expected_root);
    for (const std::string& file : run.written_files) {
        const std::filesystem::path target = expected_root / file;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(run.folder.path() / file, target);
    }
    out << "case " << name << ": " << run.written_files.size() << " expected file(s) written to "
        << expected_root.string() << '\n';
    return true;
}

}  // namespace korvane::golden
