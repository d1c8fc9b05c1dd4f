// A stand-in for the engine in the process tests: it reports what it was
// started with (working folder, standard input, inherited descriptors) or
// ends the way a test asks for.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr int kHighestDescriptorChecked = 1024;

void Report() {
    std::cout << "cwd=" << std::filesystem::current_path().string() << "\n";
    std::string input;
    std::getline(std::cin, input, '\0');
    std::cout << "stdin bytes=" << input.size() << "\n";
    std::cout << "open descriptors above 2:";
    for (int fd = 3; fd < kHighestDescriptorChecked; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) std::cout << " " << fd;
    }
    std::cout << "\n";
    std::cerr << "a line on standard error\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "report";
    if (what == "report") {
        Report();
        return 0;
    }
    if (what == "crash") std::abort();
    if (what == "sleep" && argc > 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (what == "exit" && argc > 2) return std::atoi(argv[2]);
    return 0;
}
