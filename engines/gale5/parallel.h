// The threads of a run and a plain split of index ranges over them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace tg::gale5 {

// Threads of a run: the environment variable TALVEN_THREADS when it holds a
// positive number, else every core.
int run_threads();

// Runs fn(begin, end) over [0, n) split into contiguous blocks, one per
// thread (the calling thread takes the first); ranges shorter than two
// blocks of `min_block` stay on one thread.
template <class Fn>
void parallel_blocks(std::size_t n, int threads, Fn&& fn, std::size_t min_block = 4096) {
  const std::size_t t = std::clamp<std::size_t>(n / min_block, 1, static_cast<std::size_t>(std::max(threads, 1)));
  if (t == 1) {
    fn(std::size_t{0}, n);
    return;
  }
  const std::size_t block = (n + t - 1) / t;
  std::vector<std::thread> pool;
  for (std::size_t k = 1; k < t; ++k) {
    const std::size_t b = std::min(n, k * block), e = std::min(n, (k + 1) * block);
    try {
      pool.emplace_back([&fn, b, e] { fn(b, e); });
    } catch (const std::system_error&) {
      fn(b, e);  // no thread to spare: this one does the block
    }
  }
  fn(std::size_t{0}, std::min(n, block));
  for (std::thread& th : pool) th.join();
}

}  // namespace tg::gale5
