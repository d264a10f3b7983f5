// A handler of some of the main window's commands with their enable rules:
// the run control (Run and Tool menus) and the application (project, print
// setup and help commands). The main window asks its targets in the order it
// was given them; the first that handles an id serves it.
#pragma once

#include <string>

namespace tg::shell {

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual bool HandlesCommand(int id) const = 0;
  virtual bool IsCommandEnabled(int id) const = 0;
  virtual void OnCommand(int id) = 0;
  // Why a command is disabled, for its tooltip; empty when there is nothing
  // to tell.
  virtual std::string CommandDisabledReason(int) const { return {}; }
};

}  // namespace tg::shell
