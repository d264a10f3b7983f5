#include "gale2.h"

int main(int argc, char** argv) { tg::gale2::part2_main(argc, argv); }
