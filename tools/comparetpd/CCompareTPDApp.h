// CCompareTPDApp: the application object of CompareTPD. Start-up is the
// tools' own (program folder, "/tool <settings file> /TGPROJ <project file>");
// the settings file only names the start folder of the main dialog.
#pragma once

#include "tools/common/ToolApp.h"

namespace tg::comparetpd {

class CCompareTPDApp : public tools::ToolApp {
  Q_OBJECT

 public:
  CCompareTPDApp(int& argc, char** argv);

  // Start-up from the process's arguments, then dialog 102 modally; the
  // program ends when it closes. Returns the program's exit code, 0.
  int Run();
};

}  // namespace tg::comparetpd
