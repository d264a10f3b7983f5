#include "common/console.h"

#include <cstdio>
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

namespace {
// Standard input and output belong to the process, and so does this setting.
bool pause_setting = false;
}  // namespace

void set_pause(bool pause) { pause_setting = pause; }
bool pause_is_on() { return pause_setting; }
void wait_for_enter_if_paused() {
  if (pause_setting) wait_for_enter();
}

}  // namespace tg
