#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tg {

void console_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void wait_for_enter() {
  console_line(" Press the Enter key to continue.");
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') {
  }
}

void engine_exit(int exit_code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(exit_code);
}

}  // namespace tg
