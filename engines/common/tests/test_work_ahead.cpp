// Items prepared on threads ahead of a caller that takes them in order.
#include <atomic>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "common/work_ahead.h"

namespace {

using tg::WorkAhead;

// Every item comes back with its own result, in order, whatever the threads
// and the window; the threads never run further ahead than the window (one
// item of slack: the caller's count moves after take returns). Without a
// thread nothing is prepared and the caller does every item.
TEST(WorkAhead, ItemsComeInOrderWithinTheWindow) {
  struct Case {
    int threads;
    std::size_t window;
  };
  for (const Case c : {Case{0, 4}, Case{1, 1}, Case{3, 2}, Case{8, 16}, Case{4, 1000}}) {
    constexpr std::size_t n = 300;
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> beyond{false};
    WorkAhead<std::string> ahead(n, c.window, c.threads, [&](std::size_t i) {
      if (i > taken.load() + c.window) beyond = true;
      return std::to_string(i * i);
    });
    std::size_t prepared = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::optional<std::string> r = ahead.take(i);
      taken = i + 1;
      if (!r) continue;
      ++prepared;
      EXPECT_EQ(*r, std::to_string(i * i)) << c.threads << " threads, item " << i;
    }
    EXPECT_EQ(prepared, c.threads > 0 ? n : 0) << c.threads << " threads";
    EXPECT_FALSE(beyond) << c.threads << " threads, window " << c.window;
  }
}

// An item whose preparation throws is left to the caller (who meets the
// failure in order); the items after it come as usual.
TEST(WorkAhead, AFailedItemIsLeftToTheCaller) {
  WorkAhead<int> ahead(10, 4, 3, [](std::size_t i) {
    if (i == 5) throw std::runtime_error("unreadable");
    return int(i);
  });
  for (std::size_t i = 0; i < 10; ++i) {
    const std::optional<int> r = ahead.take(i);
    if (i == 5) {
      EXPECT_FALSE(r.has_value());
    } else {
      ASSERT_TRUE(r.has_value()) << i;
      EXPECT_EQ(*r, int(i));
    }
  }
}

// Items passed over are not waited for; once stopped (the caller has changed
// what the items read), nothing more is handed out.
TEST(WorkAhead, PassedOverAndStopped) {
  WorkAhead<int> ahead(1000, 8, 2, [](std::size_t i) { return int(i); });
  EXPECT_EQ(ahead.take(0), 0);
  EXPECT_EQ(ahead.take(500), 500);
  EXPECT_EQ(ahead.take(501), 501);
  ahead.stop();
  EXPECT_FALSE(ahead.take(502).has_value());
  EXPECT_FALSE(ahead.take(999).has_value());
  EXPECT_FALSE(ahead.take(5000).has_value());
}

}  // namespace
