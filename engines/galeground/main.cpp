// GaleGround: the annual maximum gradient and ground wind speeds that the
// historical typhoons brought to one station.
//
//   GaleGround [<control file>]     (default: GaleGround.tvi in the current folder)
#include "galeground/annual_max_wind.h"

int main(int argc, char** argv) { return tg::galeground::vground_main(argc, argv); }
