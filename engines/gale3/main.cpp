// Gale3: fits statistical models to the closest-approach parameters of one
// site and simulates synthetic typhoon years.
#include "gale3/driver.h"

int main(int argc, char** argv) { return tg::gale3::gale3_main(argc, argv); }
