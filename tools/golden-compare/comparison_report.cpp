#include "tools/golden-compare/comparison_report.h"

namespace korvane::golden {
namespace {

void print_line_difference(std::ostream& out, const LineDifference& difference) {
    out << "  line " << difference.line_number;
    if (difference.actual_missing) {
        out << ": missing from the actual file\n";
        out << "    expected: " << difference.expected_line << '\n';
        return;
    }
    if (difference.expected_missing) {
        out << ": not in the expected file\n";
        out << "    actual:   " << difference.actual_line << '\n';
        return;
    }
    out << ", field " << difference.field_number << ": expected \"" << difference.expected_field
        << "\", actual \"" << difference.actual_field << "\"\n";
    out << "    expected: " << difference.expected_line << '\n';
    out << "    actual:   " << difference.actual_line << '\n';
}

}  // namespace

void print_text_comparison(std::ostream& out, const std::string& file_name,
                           const TextComparison& comparison) {
    if (comparison.same()) return;
    out << file_name << ": " << comparison.differing_line_count << " line(s) differ (expected "
        << comparison.expected_line_count << " lines, actual " << comparison.actual_line_count
        << " lines)\n";
    for (const LineDifference& difference : comparison.reported)
        print_line_difference(out, difference);
    if (comparison.reported.size() < comparison.differing_line_count) {
        out << "  ... " << comparison.differing_line_count - comparison.reported.size()
            << " more differing line(s) not shown\n";
    }
}

void print_folder_comparison(std::ostream& out, const FolderComparison& comparison,
                             const Tolerance& tolerance) {
    for (const std::string& name : comparison.missing)
        out << name << ": expected, but the run did not write it\n";
    for (const std::string& name : comparison.extra)
        out << name << ": written by the run, but not in the expected set\n";
    for (const FileDifference& file : comparison.differing)
        print_text_comparison(out, file.relative_path, file.comparison);
    out << comparison.compared_file_count << " file(s) compared, " << comparison.differing.size()
        << " differ, " << comparison.missing.size() << " missing, " << comparison.extra.size()
        << " extra (numbers agree within " << describe_tolerance(tolerance) << ")\n";
}

}  // namespace korvane::golden
