// A child program for the process runner's tests.
//   runner_probe exit <n>                 exits with code n
//   runner_probe sleep <ms>               sleeps, then exits 0
//   runner_probe report <file> [args...]  writes its argv, folder and input to <file>, exits 0
//   runner_probe kill <signal>            ends itself by the signal
//   runner_probe say <n>                  prints "line 1" ... "line n", odd ones to
//                                         standard output, even ones to standard error
//   runner_probe ignore-term <file>       ignores SIGTERM, writes <file>, waits to be killed
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

bool StdinIsDevNull() {
  struct stat in {
  }, null{};
  if (fstat(0, &in) != 0 || stat("/dev/null", &null) != 0) return false;
  return S_ISCHR(in.st_mode) && in.st_rdev == null.st_rdev;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 100;
  const std::string mode = argv[1];
  if (mode == "exit") return std::atoi(argv[2]);
  if (mode == "sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  if (mode == "report") {
    // Counted before the report file itself is opened.
    int extra_fds = 0;
    for (int fd = 3; fd < 256; ++fd) {
      if (fcntl(fd, F_GETFD) != -1) ++extra_fds;
    }
    std::ofstream out(argv[2]);
    char cwd[4096];
    out << "cwd=" << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
    out << "stdin_null=" << (StdinIsDevNull() ? 1 : 0) << "\n";
    out << "extra_fds=" << extra_fds << "\n";
    for (int i = 0; i < argc; ++i) out << "argv[" << i << "]=" << argv[i] << "\n";
    return out ? 0 : 101;
  }
  if (mode == "say") {
    for (int i = 1; i <= std::atoi(argv[2]); ++i) {
      std::FILE* stream = i % 2 == 1 ? stdout : stderr;
      std::fprintf(stream, "line %d\n", i);
      std::fflush(stream);
    }
    return 0;
  }
  if (mode == "kill") {
    // Default handling even where a sanitizer catches the signal.
    const int sig = std::atoi(argv[2]);
    signal(sig, SIG_DFL);
    raise(sig);
    return 102;
  }
  if (mode == "ignore-term") {
    signal(SIGTERM, SIG_IGN);
    std::ofstream(argv[2]) << "ready\n";
    for (;;) pause();
  }
  return 100;
}
