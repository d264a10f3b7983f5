// CMyEditBrowseFolderCtrl_Local: the tools' folder box that tells its dialog
// after a browse (pathBrowsed()); with the system browser that is after every
// browse, a cancelled one too.
#pragma once

#include "tools/common/CMyEditBrowseFolderCtrl.h"

namespace tg::tools {

class CMyEditBrowseFolderCtrl_Local : public CMyEditBrowseFolderCtrl {
 public:
  using CMyEditBrowseFolderCtrl::CMyEditBrowseFolderCtrl;

  void OnBrowse() override {
    CMyEditBrowseFolderCtrl::OnBrowse();
    if (m_Browsed == 1) Q_EMIT pathBrowsed();
  }
};

}  // namespace tg::tools
