// A stand-in for the engine that takes its time: started as "Sintrel" in a
// program folder, it notes its process id, writes a partial result file,
// then prints numbered progress lines one by one (each flushed at once, so
// they reach the output file as they are printed) with a pause between
// them, and at the end writes its result files and the last line of the
// engine's keyword summary, which closes a normal run. How many lines and how long
// a pause it reads from "slow_engine.txt" in its working folder.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

struct Pace {
    int lines = 600;
    int pause_ms = 50;
};

Pace ReadPace() {
    Pace pace;
    std::ifstream file("slow_engine.txt");
    if (file) file >> pace.lines >> pace.pause_ms;
    return pace;
}

void WriteText(const std::filesystem::path& path, const char* text) {
    std::ofstream file(path);
    file << text;
}

}  // namespace

int main() {
    const Pace pace = ReadPace();
    WriteText("engine.pid", std::to_string(::getpid()).c_str());
    std::filesystem::create_directories("spc");
    // Half written: a run that is cancelled must never show it.
    WriteText("spc/14.teng", "100.0 1.0\n");
    std::cerr << "slow engine: a line on standard error" << std::endl;
    for (int line = 1; line <= pace.lines; ++line) {
        std::cout << "step " << line << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(pace.pause_ms));
    }
    WriteText("spc/14.teng", "100.0 1.0\n102.0 2.0\n");
    WriteText("spc/08.teng", "50.0 3.0\n");
    std::cout << "done" << std::endl;
    // A normal end closes with the keyword summary, as the engine's does.
    std::cout << "\nPileup correction      (PILON,PILOFF)                    :PILOFF\n"
              << std::endl;
    return 0;
}
