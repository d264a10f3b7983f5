/*
 * Passes the process arguments to part2_main and returns its exit code.
 */
#include "gale2/gale2.h"

int main(int argc, char** argv) { return tg::gale2::part2_main(argc, argv); }
