#include "common/console.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace tg {

namespace {
// Standard input and output belong to the process, and so do these settings.
bool pause_setting = false;
bool batching = false;
std::chrono::steady_clock::time_point last_flush{};
}  // namespace

void flush_console() {
  std::fflush(stdout);
  last_flush = std::chrono::steady_clock::now();
}

void set_console_batching(bool on) {
  if (!on) flush_console();
  batching = on;
}

void console_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  if (!batching) {
    std::fflush(stdout);
    return;
  }
  // A steady clock read costs far less than a write to the pipe per line.
  const auto now = std::chrono::steady_clock::now();
  if (now - last_flush >= std::chrono::duration<double>(kConsoleBatchSeconds)) {
    std::fflush(stdout);
    last_flush = now;
  }
}

void wait_for_enter() {
  console_line(" Press the Enter key to continue.");
  flush_console();
  // Only a person at a terminal can press Enter; from a pipe that stays open
  // without input the read would never return.
  if (::isatty(STDIN_FILENO) == 0) return;
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') {
  }
}

void set_pause(bool pause) { pause_setting = pause; }
bool pause_is_on() { return pause_setting; }
void wait_for_enter_if_paused() {
  if (pause_setting) wait_for_enter();
}

}  // namespace tg
