#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/engine_stop.h"
#include "engine/result_file_stream.h"

namespace sintrel {

// Writes one output file of the run through a ResultFileStream, so that it
// is never left half-written: write(stream) fills it, and it takes its name
// only when complete. A file that cannot be created stops the run with
// create_message, one that cannot be written with write_message.
template <typename Write>
void write_output_file(const std::filesystem::path& path, const std::string& create_message,
                       const std::string& write_message, Write write) {
    std::optional<ResultFileStream> file;
    try {
        file.emplace(path);
    } catch (const std::runtime_error&) {
        throw EngineStop({create_message});
    }
    write(file->stream());
    if (!file->stream()) throw EngineStop({write_message});
    try {
        file->close();
    } catch (const std::runtime_error&) {
        throw EngineStop({write_message});
    }
}

}  // namespace sintrel
