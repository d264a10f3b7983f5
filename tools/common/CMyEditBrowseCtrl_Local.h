// CMyEditBrowseCtrl_Local: the tools' file box that tells its dialog when the
// user has browsed a new path into it (pathBrowsed()).
#pragma once

#include "tools/common/CMyEditBrowseCtrl.h"

namespace tg::tools {

class CMyEditBrowseCtrl_Local : public CMyEditBrowseCtrl {
 public:
  using CMyEditBrowseCtrl::CMyEditBrowseCtrl;

  void OnBrowse() override {
    CMyEditBrowseCtrl::OnBrowse();
    if (m_Browsed == 1) Q_EMIT pathBrowsed();
  }
};

}  // namespace tg::tools
