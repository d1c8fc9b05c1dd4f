// r33ratio: turns an R33 cross-section file for 28Si(p,p)28Si at 150 degrees
// into the engine's ratio table "28Si-p-p-28Si-150deg.dat".
//
//   r33ratio <input.r33> <output table>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crosssec/r33_file.h"
#include "tools/r33ratio/ratio_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: r33ratio <input.r33> <output table>\n");
        return 2;
    }
    try {
        using namespace sintrel::r33ratio;
        const sintrel::R33Table r33 = sintrel::read_r33_file(argv[1]);
        const RatioTable table = build_ratio_table(r33);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << write_ratio_table(table, std::filesystem::path(argv[1]).filename().string(), r33);
        out.close();
        if (!out) {
            std::fprintf(stderr, "r33ratio: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("%zu points written to %s", table.energies_kev.size(), argv[2]);
        if (table.thinning_deviation > 0.0) {
            std::printf(" (thinned from %zu, ratio within %.4f)", table.points_in_window,
                        table.thinning_deviation);
        }
        std::printf("\n");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "r33ratio: %s\n", error.what());
        return 1;
    }
}
