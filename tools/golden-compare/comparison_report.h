#pragma once

// Readable reports of golden comparisons: per differing line the file, the
// line number, the first differing field and both lines as they stand.

#include <ostream>
#include <string>

#include "tools/golden-compare/folder_compare.h"
#include "tools/golden-compare/text_compare.h"

namespace korvane::golden {

void print_text_comparison(std::ostream& out, const std::string& file_name,
                           const TextComparison& comparison);

void print_folder_comparison(std::ostream& out, const FolderComparison& comparison,
                             const Tolerance& tolerance);

}  // namespace korvane::golden
