// The threads of a run and a plain split of index ranges over them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tg::gale5 {

// Threads of a run: tg::run_threads (common/run_threads.h).
int run_threads();

// Runs fn(begin, end) over [0, n) split into contiguous blocks, one per
// thread (the calling thread takes the first); ranges shorter than two
// blocks of `min_block` stay on one thread. An exception of any block is
// rethrown here once every block has ended (the first block's first).
template <class Fn>
void parallel_blocks(std::size_t n, int threads, Fn&& fn, std::size_t min_block = 4096) {
  const std::size_t t =
      std::clamp<std::size_t>(n / min_block, 1, static_cast<std::size_t>(std::max(threads, 1)));
  if (t == 1) {
    fn(std::size_t{0}, n);
    return;
  }
  const std::size_t block = (n + t - 1) / t;
  std::vector<std::exception_ptr> errors(t);
  const auto run_block = [&fn, &errors, block, n](std::size_t k) {
    try {
      fn(std::min(n, k * block), std::min(n, (k + 1) * block));
    } catch (...) {
      errors[k] = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t k = 1; k < t; ++k) {
    try {
      pool.emplace_back(run_block, k);
    } catch (const std::system_error&) {
      run_block(k);  // no thread to spare: this one does the block
    }
  }
  run_block(0);
  for (std::thread& th : pool) th.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace tg::gale5
