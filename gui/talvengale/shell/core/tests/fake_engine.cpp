// A stand-in for an engine of the typhoon chain, installed under an engine's
// name. It appends "<name>|<argument>|...|<working folder>" to calls.log
// beside itself, then follows a sidecar file, one order per line: the
// working folder's "<name>.fake" when there is one (a case of its own),
// else "<its own path>.fake":
//   write <path>     creates the file (and its folders), relative to the working folder
//   waitfor <path>   waits (at most a minute) until the file exists
//   delay <ms>       sleeps
//   print <text>     writes the rest of the line to standard output
//   exit <code>      ends with that code (default 0)
//   signal <n>       ends by that signal
// Without a sidecar it exits 0 at once.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  const fs::path self = fs::absolute(argv[0]);
  {
    std::ofstream calls(self.parent_path() / "calls.log", std::ios::app);
    calls << self.filename().string() << '|';
    for (int i = 1; i < argc; ++i) calls << argv[i] << '|';
    calls << fs::current_path().string() << '\n';
  }
  const fs::path own = fs::current_path() / (self.filename().string() + ".fake");
  std::ifstream sidecar(fs::exists(own) ? own.string() : self.string() + ".fake");
  int code = 0;
  for (std::string line; std::getline(sidecar, line);) {
    std::istringstream in(line);
    std::string order, value;
    in >> order >> value;
    if (order == "write") {
      const fs::path target = fs::current_path() / value;
      fs::create_directories(target.parent_path());
      std::ofstream(target) << "written by " << self.filename().string() << '\n';
    } else if (order == "waitfor") {
      for (int i = 0; i < 6000 && !fs::exists(value); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else if (order == "delay") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(value)));
    } else if (order == "print") {
      std::cout << line.substr(std::min(line.size(), line.find("print") + 6)) << std::endl;
    } else if (order == "exit") {
      code = std::stoi(value);
    } else if (order == "signal") {
      ::kill(::getpid(), std::stoi(value));
    }
  }
  return code;
}
