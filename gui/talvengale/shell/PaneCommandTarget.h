// What the main frame needs of the project pane: the case, option, run, view
// and tool commands (kFirstPaneCommand to kLastPaneCommand) with their enable
// rules, and the clearing and rebuilding of the project tree.
#pragma once

#include <string>

namespace tg::shell {

class PaneCommandTarget {
 public:
  virtual ~PaneCommandTarget() = default;
  virtual void OnPaneCommand(int id) = 0;
  virtual bool IsPaneCommandEnabled(int id) const = 0;
  // Why a command is disabled, for its tooltip; empty when it is enabled or
  // when there is nothing to tell.
  virtual std::string PaneCommandDisabledReason(int) const { return {}; }
  virtual void ClearTree() = 0;
  virtual void RebuildTree() = 0;
};

}  // namespace tg::shell
