// CTPD: compares the wind profiles of prediction sites with those of a
// reference site, direction by direction, from a flow solver's results.
//
//   CTPD [<control file>]     (default: CompareTPD.tvi in the current folder)

#include "common/console.h"
#include "ctpd/compare_sites.h"

int main(int argc, char** argv) {
  // A comparison echoes tens of thousands of lines and writes nothing to
  // standard error: its console lines are batched.
  tg::set_console_batching(true);
  return tg::ctpd::compare_sites_main(argc, argv);
}
