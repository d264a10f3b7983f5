// The threads an engine run may use, and a loop over independent items on
// several of them.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tg {

// The environment variable TALVEN_THREADS when it holds a positive number,
// else every core (at least 1).
int run_threads();

// Runs work(i, state) for i = 0 .. n - 1 on up to `threads` threads (the
// calling one among them), each taking the next item in turn and keeping
// its own State (default-constructed once per thread: buffers that an item
// reuses from the one before). The items must be independent; what each
// writes goes to its own place, so the results do not depend on which
// thread took which item. An exception of one item stops the others after
// their current item and is rethrown here; a thread that cannot be started
// leaves its share to the others.
template <typename State, typename Work>
void for_each_index(std::size_t n, std::size_t threads, const Work& work) {
  threads = std::min(n, threads);
  if (threads <= 1) {
    State state;
    for (std::size_t i = 0; i < n; ++i) work(i, state);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(threads);
  auto worker = [&](std::size_t t) {
    try {
      State state;
      for (std::size_t i; (i = next++) < n;) work(i, state);
    } catch (...) {
      failures[t] = std::current_exception();
      next = n;
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  try {
    for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker, t);
  } catch (const std::system_error&) {
  }
  worker(0);
  for (std::thread& th : pool) th.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace tg
