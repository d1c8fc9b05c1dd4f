#include "engine/engine_main.h"

int main(int argc, char** argv) {
    sintrel::engine_main(argc, argv);
    return 0;
}
