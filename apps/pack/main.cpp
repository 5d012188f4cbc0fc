#include <iostream>

#include "apps/pack/Pack.h"
#include "framework/Startup.h"

int main(int argc, char** argv) {
    // Templates may use every component type the framework registers.
    Marrowby::InitializeFramework();
    return pack::RunPack(argc, argv, std::cout, std::cerr);
}
