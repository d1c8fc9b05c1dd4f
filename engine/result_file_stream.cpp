#include "engine/result_file_stream.h"

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace sintrel {

namespace {

std::filesystem::path partial_path_of(const std::filesystem::path& path) {
    std::filesystem::path partial = path;
    partial += kPartialFileSuffix;
    return partial;
}

}  // namespace

ResultFileStream::ResultFileStream(std::filesystem::path path)
    : path_(std::move(path)), partial_path_(partial_path_of(path_)) {
    // An earlier result of that name is gone from now on, as when the file
    // itself was rewritten from its start: a run that stops leaves neither it
    // nor a half-written new one.
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    out_.open(partial_path_, std::ios::out | std::ios::trunc);
    if (!out_) {
        pending_ = false;
        throw std::runtime_error("cannot create result file " + path_.string());
    }
}

ResultFileStream::~ResultFileStream() {
    discard();
}

void ResultFileStream::discard() noexcept {
    if (!pending_) return;
    pending_ = false;
    if (out_.is_open()) out_.close();
    std::error_code ignored;
    std::filesystem::remove(partial_path_, ignored);
}

void ResultFileStream::close() {
    if (!pending_) return;
    out_.flush();
    const bool written = static_cast<bool>(out_);
    out_.close();
    if (!written || out_.fail()) {
        discard();
        throw std::runtime_error("cannot write result file " + path_.string());
    }
    std::error_code error;
    std::filesystem::rename(partial_path_, path_, error);
    if (error) {
        discard();
        throw std::runtime_error("cannot write result file " + path_.string() + ": " +
                                 error.message());
    }
    pending_ = false;
}

}  // namespace sintrel
