// CompareTPD: compares the flow solver's wind profiles at a reference site and
// at prediction sites with the engine CTPD and writes a speed-up ratio file per
// prediction site. Started alone or from the desktop program's Tools menu
// ("/tool <settings file> /TGPROJ <project file>").
#include "tools/comparetpd/CCompareTPDApp.h"

int main(int argc, char** argv) {
  tg::comparetpd::CCompareTPDApp app(argc, argv);
  return app.Run();
}
