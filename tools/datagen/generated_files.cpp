#include "tools/datagen/generated_files.h"

#include "tools/datagen/binding_table.h"
#include "tools/datagen/isotope_table.h"

namespace sintrel::datagen {

std::vector<GeneratedFile> generate_all(const std::filesystem::path& input_dir) {
    std::vector<GeneratedFile> files;
    files.push_back({"isotope.dat", write_isotope_file(load_isotopes(input_dir))});
    files.push_back({"EBinding.dat", write_binding_file(load_binding_edges(input_dir))});
    return files;
}

}  // namespace sintrel::datagen
