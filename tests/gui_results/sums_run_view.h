#pragma once

#include <filesystem>
#include <string>

#include "gui/results/export_columns.h"

// The results window over the fixture run of tests/fixtures/sums/run (see its
// README): the total (1, 2, 4, ... 64 at 570 to 630 keV), two measured
// spectra, and Si (14) and O (08) spectra and depth profiles.
namespace korvane::testing {

inline const std::filesystem::path kSumsRunFolder =
    std::filesystem::path(KORVANE_SOURCE_DIR) / "tests/fixtures/sums/run";

// Element, measured and total curves all shown and checked; the pile-up
// curves too when with_pileup is set.
inline ResultsView ShownSumsRunView(bool with_pileup) {
    ResultsView view;
    view.folder = kSumsRunFolder;
    view.element_names = {std::string("Si"), std::string("O")};
    view.file_keys = {std::string("14"), std::string("08")};
    const ShownBox shown{.visible = true, .checked = true, .has_points = true};
    for (std::size_t slot = 0; slot < 2; ++slot) {
        view.elements[slot].fill(shown);
        view.experimental[slot].fill(shown);
    }
    view.total.fill(shown);
    if (with_pileup) view.pileup.fill(shown);
    return view;
}

}  // namespace korvane::testing
