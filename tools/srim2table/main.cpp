// srim2table: puts SRIM "Stopping/Range Tables" output into the engine's
// stopping-table layout ("SRIM2011-H.dat", "SRIM2011-He.dat").
//
//   srim2table --ion 1|2 --base <table> --out <table> <SRIM output file>...
//
// Each SRIM file (ion in a single-element target) replaces that element's
// column of the base table; all other columns are kept.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/srim2table/srim_output.h"
#include "tools/srim2table/stopping_table.h"
#include "tools/srim2table/table_header.h"

namespace {

using namespace sintrel::srim2table;

void usage() {
    std::fprintf(
        stderr, "usage: srim2table --ion 1|2 --base <table> --out <table> <SRIM output file>...\n");
}

int run(int argc, char** argv) {
    int ion_z = 0;
    std::string base_path;
    std::string out_path;
    std::vector<std::string> srim_paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--ion" && has_value) {
            ion_z = std::atoi(argv[++i]);
        } else if (arg == "--base" && has_value) {
            base_path = argv[++i];
        } else if (arg == "--out" && has_value) {
            out_path = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            usage();
            return 2;
        } else {
            srim_paths.push_back(arg);
        }
    }
    if ((ion_z != 1 && ion_z != 2) || base_path.empty() || out_path.empty() || srim_paths.empty()) {
        usage();
        return 2;
    }
    StoppingTable table = read_stopping_table(base_path);
    std::vector<SrimStoppingTable> sources;
    for (const std::string& path : srim_paths) {
        SrimStoppingTable srim = read_srim_stopping_table(path);
        if (srim.ion_z != ion_z) {
            std::fprintf(stderr, "srim2table: %s is for ion Z = %d, not %d\n", path.c_str(),
                         srim.ion_z, ion_z);
            return 1;
        }
        const std::size_t inside = replace_column(table, srim);
        std::printf("Z2 = %2d from %s: %zu of %zu energies inside %.4g..%.4g keV\n", srim.target_z,
                    path.c_str(), inside, table.energies_kev.size(), srim.energies_kev.front(),
                    srim.energies_kev.back());
        sources.push_back(std::move(srim));
    }
    describe_replaced_columns(table, ion_z, sources);
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out << write_stopping_table(table);
    out.close();
    if (!out) {
        std::fprintf(stderr, "srim2table: cannot write %s\n", out_path.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "srim2table: %s\n", error.what());
        return 1;
    }
}
