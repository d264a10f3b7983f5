// The comparison engine's run: command line, control groups, output folder,
// the profile files (given, or found and extracted from a flow solver's
// results), and the comparison of every prediction site with the reference
// site, each site's four tables written.
#pragma once

namespace tg::ctpd {

// Runs the engine with the program's arguments and returns its exit code:
// 0 after a complete run, the error stop's codes (1, 2, 3, 4, 255) or the
// extraction's own codes. The work folder is the control file's folder, or
// the program's own folder when no control file is given (the control file
// is then CompareTPD.tvi in the current folder).
int compare_sites_main(int argc, char** argv);

}  // namespace tg::ctpd
