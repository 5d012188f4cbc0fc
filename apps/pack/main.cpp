/*
 * Runs the packer on the standard streams; RunPack's result becomes the exit code.
 */
#include <iostream>

#include "apps/pack/Pack.h"

int main(int argc, char** argv) {
    return pack::RunPack(argc, argv, std::cout, std::cerr);
}
