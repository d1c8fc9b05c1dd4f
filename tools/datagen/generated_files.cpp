/*
 * Builds the contents of every engine data file in memory, pairing each fixed file name with the
 * text returned by its writer. The caller can then write the list to disk or compare it byte for
 * byte with files that are already there. Most writers read their numbers from input_dir, but the
 * silicon ratio and helium charge writers take no input.
 */
#include "tools/datagen/generated_files.h"

#include "tools/datagen/binding_table.h"
#include "tools/datagen/helium_charge_file.h"
#include "tools/datagen/isotope_table.h"
#include "tools/datagen/scoef_files.h"
#include "tools/datagen/sigma0_file.h"
#include "tools/datagen/silicon_ratio_file.h"
#include "tools/datagen/stopping_table_files.h"
#include "tools/datagen/zbl_form_files.h"
#include "tools/datagen/ziegler77_files.h"

namespace sintrel::datagen {

// Files are produced in this fixed order, and main reports them in the same order in both modes.
// An exception from any writer ends the call, so a partial list is never returned.
std::vector<GeneratedFile> generate_all(const std::filesystem::path& input_dir) {
    std::vector<GeneratedFile> files;
    files.push_back({"isotope.dat", write_isotope_file(load_isotopes(input_dir))});
    files.push_back({"EBinding.dat", write_binding_file(load_binding_edges(input_dir))});
    files.push_back({"h-stop.dat", write_ziegler77_hydrogen_file(input_dir)});
    files.push_back({"he-stop.dat", write_ziegler77_helium_file(input_dir)});
    files.push_back({"zig85.dat", write_zbl85_file(input_dir)});
    files.push_back({"MRSstop.dat", write_srim95_zbl_form_file(input_dir)});
    files.push_back({"SCOEF.95A", write_scoef95a_file(input_dir)});
    files.push_back({"SCOEF.95B", write_scoef95b_file(input_dir)});
    files.push_back({"SRIM2011-H.dat", write_hydrogen_stopping_table(input_dir)});
    files.push_back({"SRIM2011-He.dat", write_helium_stopping_table(input_dir)});
    files.push_back({"28Si-p-p-28Si-150deg.dat", write_silicon_proton_ratio_file()});
    files.push_back({"he1.dat", write_helium_charge_file()});
    files.push_back({"sigma0.dat", write_sigma0_file(input_dir)});
    return files;
}

}  // namespace sintrel::datagen
