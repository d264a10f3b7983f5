// An allocator for the large per-run arrays (time-history records, shared
// steps): blocks of several megabytes are mapped with transparent huge pages
// where the system allows them, so that filling them costs a few page faults
// instead of one per 4 KiB, and those few are taken on all of the run's
// threads.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

#include "gale5/parallel.h"

namespace tg::gale5 {

template <class T>
struct HugePageAllocator {
  using value_type = T;
  static constexpr std::size_t kMapFrom = std::size_t{4} << 20;  // smaller blocks come from new
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kTouchStride = 4096;  // one write per small page
  static constexpr std::size_t kTouchBlock = 2048;   // pages a thread touches at least (8 MiB)

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMapFrom) return static_cast<T*>(::operator new(bytes));
    void* p = ::mmap(nullptr, mapped(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    ::madvise(p, mapped(bytes), MADV_HUGEPAGE);
    // The pages are touched here, on the run's threads side by side: the
    // vector then fills them at memory speed instead of waiting on one page
    // fault (and the kernel's clearing of the page) after another.
    char* const bytes_at = static_cast<char*>(p);
    parallel_blocks(mapped(bytes) / kTouchStride, run_threads(), [bytes_at](std::size_t b, std::size_t e) {
      for (std::size_t i = b; i < e; ++i) static_cast<volatile char*>(bytes_at)[i * kTouchStride] = 0;
    }, kTouchBlock);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kMapFrom) {
      ::operator delete(p);
    } else {
      ::munmap(p, mapped(bytes));
    }
  }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const {
    return true;
  }

 private:
  static std::size_t mapped(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};

template <class T>
using LargeVector = std::vector<T, HugePageAllocator<T>>;

}  // namespace tg::gale5
