// The process runner of the GUI programs: starts engines and tools as child
// processes (an argument vector, never a shell), waits for them, polls them
// and stops them. Statuses never mistake a failure for success: a child that
// a signal ended reads 128 + signal, a status that cannot be read 260.
//
// Children stay unreaped (zombies) until the runner has read their status,
// and the runner remembers what it read, so a process id of ours is never
// confused with another program's that took the id over later.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

// Statuses of QueryProcessExitCode and TerminateProcessById besides exit codes.
inline constexpr int kStillActive = 259;       // the program still runs
inline constexpr int kStatusUnreadable = 260;  // not our child, or its status is lost
// RunProcessAndWait of a program that could not be started.
inline constexpr int kNotStarted = -1;

// Creation flags that callers pass; only the priority classes matter here.
inline constexpr uint32_t kNormalPriorityClass = 0x00000020;
inline constexpr uint32_t kIdlePriorityClass = 0x00000040;
inline constexpr uint32_t kHighPriorityClass = 0x00000080;
inline constexpr uint32_t kBelowNormalPriorityClass = 0x00004000;
inline constexpr uint32_t kAboveNormalPriorityClass = 0x00008000;

// Show modes as callers pass them; Linux programs have no first window to
// show, so the runner ignores them.
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinNoActive = 7;

// Milliseconds a child is given to end after SIGTERM before SIGKILL.
inline constexpr int kCloseTimeoutMs = 5000;

// The nice value a child gets for the creation flags: idle 19, below normal
// 10, any other class 0 (an unprivileged program cannot raise priority).
// Flags 0 choose by processor count: high (0) on more than one processor,
// below normal (10) on one.
int NiceForCreationFlags(uint32_t creation_flags, unsigned processor_count);

// The last `count` lines that are not blank of a program's output file (its
// last 64 KiB are read), trailing blanks removed, oldest first; none when the
// file cannot be read.
std::vector<std::string> LastOutputLines(const std::string& path, std::size_t count);

class ProcessRunner {
 public:
  // `ui` shows the wait cursor and the "not created" message.
  explicit ProcessRunner(UiService& ui) : m_ui(ui) {}
  // Reaps children that have ended; running ones are left to run.
  ~ProcessRunner();
  ProcessRunner(const ProcessRunner&) = delete;
  ProcessRunner& operator=(const ProcessRunner&) = delete;

  // Starts `program` (trimmed; the exact file, no PATH search) with argv =
  // program followed by the trimmed, non-empty `arguments`, standard input
  // from /dev/null, in `working_folder` (trimmed, trailing '/' removed; empty:
  // the current folder). Standard output and error go together into
  // `output_file` (created or emptied) when one is given and can be opened,
  // else they are inherited. Returns the process id, 0 when the program could
  // not be started.
  pid_t StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& working_folder, int show_mode = kShowNormal,
                     uint32_t creation_flags = 0, const std::string& output_file = {});

  // StartProcess, then blocks (no event loop runs) until the program ends.
  // Returns its status as QueryProcessExitCode reads it; kNotStarted after
  // the message "Error. The process not created.\n[<program>]".
  int RunProcessAndWait(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& working_folder, int show_mode = kShowNormal,
                        uint32_t creation_flags = 0, const std::string& output_file = {});

  // Polls a child without waiting: kStillActive while it runs, its exit code
  // (128 + signal when a signal ended it) once it has ended, kStatusUnreadable
  // when `pid` is not a child of this runner or its status cannot be read, and
  // 0 when the child's program name and extension differ from
  // `expected_program`'s (ASCII case ignored, folders ignored). Every status
  // but kStillActive means the program has ended.
  int QueryProcessExitCode(pid_t pid, const std::string& expected_program);

  // When a child is still running: SIGTERM, up to kCloseTimeoutMs for it to
  // end, then SIGKILL. Nothing for ended children or other processes.
  void CloseProcessWindows(pid_t pid);

  // Stops a running child as CloseProcessWindows does. Returns 0 when it
  // stopped the child (QueryProcessExitCode then reads 128 + the signal, never
  // 0), for pid 0 and (with `expected_program`) for a child whose program name
  // differs (nothing is stopped); the exit code of a child that had already
  // ended (nothing is stopped); kStatusUnreadable when `pid` is not our child.
  int TerminateProcessById(pid_t pid, const std::string& expected_program = {});

 private:
  struct Child {
    std::string program;  // as started
    bool ended = false;
    int status = kStillActive;  // valid once ended
    bool stopped_by_us = false;
  };
  // Reads the child's status without waiting (or waiting, when `block`).
  void Poll(Child& child, pid_t pid, bool block);
  // SIGTERM, wait, SIGKILL; the child ends up recorded as ended.
  void Stop(Child& child, pid_t pid);

  UiService& m_ui;
  std::map<pid_t, Child> m_children;
};

}  // namespace tg::gui
