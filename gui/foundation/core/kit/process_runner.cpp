#include "gui/foundation/core/kit/process_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>

#include "common/paths.h"
#include "common/text.h"

extern char** environ;

namespace tg::gui {

namespace {

// The name and extension of a program path, for comparing two programs.
std::string ProgramFileName(const std::string& path) { return file_name_of(trim(path)); }

// Owns the attribute objects of one posix_spawn call.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kStatusUnreadable;
}

}  // namespace

int NiceForCreationFlags(uint32_t creation_flags, unsigned processor_count) {
  if (creation_flags == 0) return processor_count > 1 ? 0 : 10;
  if (creation_flags & kIdlePriorityClass) return 19;
  if (creation_flags & kBelowNormalPriorityClass) return 10;
  return 0;
}

ProcessRunner::~ProcessRunner() {
  for (auto& [pid, child] : m_children) {
    if (!child.ended) Poll(child, pid, /*block=*/false);
  }
}

std::vector<std::string> LastOutputLines(const std::string& path, std::size_t count) {
  constexpr std::streamoff kTail = 64 * 1024;
  std::ifstream in(path, std::ios::binary);
  if (!in || count == 0) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff start = size > kTail ? size - kTail : 0;
  in.seekg(start);
  std::string bytes(static_cast<std::size_t>(size - start), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A cut at the start of the tail leaves a partial first line: it goes.
  if (start > 0) {
    const std::size_t nl = bytes.find('\n');
    bytes.erase(0, nl == std::string::npos ? bytes.size() : nl + 1);
  }
  std::vector<std::string> lines;
  for (const std::string& line : split_lines(decode_text(bytes)))
    if (!trim(line).empty()) lines.push_back(trim_right(line));
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
  return lines;
}

pid_t ProcessRunner::StartProcess(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& working_folder, int /*show_mode*/,
                                  uint32_t creation_flags, const std::string& output_file) {
  WaitCursor wait(m_ui);
  const std::string given = trim(program);
  if (given.empty()) return 0;
  // A relative program path names a file under the caller's current folder,
  // not under the child's working folder (the change of folder comes first).
  const std::string path = given.front() == '/' ? given : absolute_path(given);

  std::vector<std::string> args{path};
  for (const auto& a : arguments) {
    std::string t = trim(a);
    if (!t.empty()) args.push_back(std::move(t));
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::string folder = trim(working_folder);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  // The output file is opened here, so that one that cannot be opened only
  // leaves the output inherited; the child gets it as 1 and 2.
  int output = -1;
  if (!output_file.empty())
    output = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&setup.actions, output, 1);
    posix_spawn_file_actions_adddup2(&setup.actions, output, 2);
  }
  // Descriptors the GUI holds open (sockets, pipes, files) are not the child's.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());
  // The child starts with default signal handling and nothing blocked,
  // whatever the GUI set up for itself.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&setup.attr, &all);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  if (output >= 0) ::close(output);
  if (spawned != 0) return 0;

  const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  const int nice =
      NiceForCreationFlags(creation_flags, cpus > 0 ? static_cast<unsigned>(cpus) : 1u);
  if (nice != 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice);

  Child child;
  child.program = given;
  m_children[pid] = child;  // a reused id of an earlier, reaped child is replaced
  return pid;
}

int ProcessRunner::RunProcessAndWait(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const std::string& working_folder, int show_mode,
                                     uint32_t creation_flags, const std::string& output_file) {
  const pid_t pid =
      StartProcess(program, arguments, working_folder, show_mode, creation_flags, output_file);
  if (pid == 0) {
    m_ui.ShowMessage("Error. The process not created.\n[" + program + "]");
    return kNotStarted;
  }
  int status = kStatusUnreadable;
  {
    WaitCursor wait(m_ui);
    Child& child = m_children[pid];
    Poll(child, pid, /*block=*/true);
    status = child.status;
  }
  CloseProcessWindows(pid);
  return status;
}

void ProcessRunner::Poll(Child& child, pid_t pid, bool block) {
  if (child.ended) return;
  int wait_status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &wait_status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return;  // still running
  child.ended = true;
  // r < 0: someone else reaped the child; its status is lost.
  child.status = r == pid ? StatusOf(wait_status) : kStatusUnreadable;
  if (child.stopped_by_us && child.status == 0) child.status = 128 + SIGTERM;
}

int ProcessRunner::QueryProcessExitCode(pid_t pid, const std::string& expected_program) {
  const auto it = m_children.find(pid);
  if (pid <= 0 || it == m_children.end()) return kStatusUnreadable;
  Child& child = it->second;
  if (!iequals(ProgramFileName(child.program), ProgramFileName(expected_program))) return 0;
  Poll(child, pid, /*block=*/false);
  return child.ended ? child.status : kStillActive;
}

void ProcessRunner::Stop(Child& child, pid_t pid) {
  if (child.ended) return;
  child.stopped_by_us = true;
  ::kill(pid, SIGTERM);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseTimeoutMs);
  while (true) {
    Poll(child, pid, /*block=*/false);
    if (child.ended || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!child.ended) {
    ::kill(pid, SIGKILL);
    Poll(child, pid, /*block=*/true);
  }
}

void ProcessRunner::CloseProcessWindows(pid_t pid) {
  const auto it = m_children.find(pid);
  if (pid <= 0 || it == m_children.end()) return;
  Child& child = it->second;
  Poll(child, pid, /*block=*/false);
  if (child.ended) return;
  WaitCursor wait(m_ui);
  Stop(child, pid);
}

int ProcessRunner::TerminateProcessById(pid_t pid, const std::string& expected_program) {
  if (pid == 0) return 0;
  const auto it = m_children.find(pid);
  if (pid < 0 || it == m_children.end()) return kStatusUnreadable;
  Child& child = it->second;
  if (!trim(expected_program).empty() &&
      !iequals(ProgramFileName(child.program), ProgramFileName(expected_program))) {
    return 0;
  }
  Poll(child, pid, /*block=*/false);
  if (child.ended) return child.status;
  WaitCursor wait(m_ui);
  Stop(child, pid);
  // Stopped now: success. QueryProcessExitCode still reads the signal death.
  return 0;
}

}  // namespace tg::gui
