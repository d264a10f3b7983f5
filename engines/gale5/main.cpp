// Gale5, the site wind engine: gradient and surface wind of the simulated
// typhoons at the design sites, with their annual and per-typhoon maxima.
#include "gale5/part5_parameters.h"

int main(int argc, char** argv) { return tg::gale5::gale5_main(argc, argv); }
