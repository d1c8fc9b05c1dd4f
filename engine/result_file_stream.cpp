#include "engine/result_file_stream.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace sintrel {

ResultFileStream::ResultFileStream(std::filesystem::path path)
    : path_(std::move(path)), out_(path_, std::ios::out | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot create result file " + path_.string());
}

void ResultFileStream::close() {
    if (!out_.is_open()) return;
    out_.flush();
    const bool written = static_cast<bool>(out_);
    out_.close();
    if (!written || out_.fail()) {
        throw std::runtime_error("cannot write result file " + path_.string());
    }
}

}  // namespace sintrel
