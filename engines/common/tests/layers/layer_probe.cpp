// A program that holds every object of the text kit and the numerical
// routines (linked whole): the layer check reads its symbols to prove that
// nothing in those two libraries can end the process.
#include "common/error.h"

int main() {
  try {
    throw tg::Error::stop(tg::kErrorRead, 0, "probe");
  } catch (const tg::Error& e) {
    return e.exit_code() == 2 ? 0 : 1;
  }
}
