#include "engine/engine_main.h"

int main(int argc, char** argv) {
    return sintrel::engine_main(argc, argv);
}
