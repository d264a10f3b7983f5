// What the main frame needs of the project pane: the case, option, run, view
// and tool commands (kFirstPaneCommand to kLastPaneCommand) with their enable
// rules, and the clearing and rebuilding of the project tree.
#pragma once

namespace tg::shell {

class PaneCommandTarget {
 public:
  virtual ~PaneCommandTarget() = default;
  virtual void OnPaneCommand(int id) = 0;
  virtual bool IsPaneCommandEnabled(int id) const = 0;
  virtual void ClearTree() = 0;
  virtual void RebuildTree() = 0;
};

}  // namespace tg::shell
