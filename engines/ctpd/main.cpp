// CTPD: compares the wind profiles of prediction sites with those of a
// reference site, direction by direction, from a flow solver's results.
//
//   CTPD [<control file>]     (default: CompareTPD.tvi in the current folder)

#include "ctpd/compare_sites.h"

int main(int argc, char** argv) { return tg::ctpd::compare_sites_main(argc, argv); }
