// A stand-in for an engine in a test's own COMMON/ folder (linked there under
// each engine's name): it appends "<name>|<argument>|<working folder>" to
// calls.log beside itself and exits with the code in "<name>.code" beside
// itself (0 without that file).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const std::filesystem::path self(argv[0]);
  const std::filesystem::path folder = self.parent_path();
  const std::string name = self.filename().string();
  std::ofstream log(folder / "calls.log", std::ios::app);
  log << name << '|' << (argc > 1 ? argv[1] : "") << '|' << std::filesystem::current_path().string()
      << '/' << '\n';
  int code = 0;
  std::ifstream codeFile(folder / (name + ".code"));
  if (codeFile) codeFile >> code;
  return code;
}
