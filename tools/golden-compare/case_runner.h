#pragma once

// Runs one golden case: lays out a fresh run folder with the case's inputs and
// an "spc" result folder, runs the engine there, and either compares what the
// run wrote with the case's expected set or makes it the new expected set.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/golden-compare/golden_case.h"
#include "tools/golden-compare/scratch_folder.h"
#include "tools/process/child_process.h"

namespace korvane::golden {

struct CaseRunRequest {
    std::filesystem::path engine;       // the engine program
    std::filesystem::path source_root;  // inputs are named relative to it
    std::filesystem::path case_folder;  // holds case.txt, tolerance.txt, expected/
};

// A finished run; the run folder goes when the object goes unless kept.
struct CaseRun {
    explicit CaseRun(const std::string& folder_prefix) : folder(folder_prefix) {}

    ScratchFolder folder;
    process::ProcessEnd engine_end;
    std::vector<std::string> written_files;  // relative paths, inputs excluded
};

// The result folder the engine writes into, created in every run folder.
inline constexpr const char* kResultFolderName = "spc";

// Throws std::runtime_error when the case cannot be read or laid out, or the
// engine cannot be started.
void run_case(const CaseRunRequest& request, CaseRun& run);

// Runs the case and compares; prints the report to out and returns true when
// the engine ended normally and every file agrees. keep_run_folder leaves the
// run folder in place and names it in the report.
bool check_case(const CaseRunRequest& request, std::ostream& out, bool keep_run_folder = false);

// Runs the case and replaces its expected/ folder by the files the run wrote
// (case.txt and tolerance.txt stay). Refuses, and returns false, when the
// engine did not end normally.
bool update_case(const CaseRunRequest& request, std::ostream& out);

}  // namespace korvane::golden
