// Items of a run prepared on the run's threads ahead of the one thread that
// uses them in order: the reading and parsing of many input files spread over
// the cores while the console lines, the checks and the results stay those of
// one thread.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace tg {

// Items 0..n-1, each computed by `prepare(i)` on up to `threads` threads, at
// most `window` items ahead of the last one taken. `prepare` must touch
// nothing the caller changes meanwhile (it reads files and builds values). The
// caller takes the items in increasing order (skipping some is allowed);
// take(i) gives item i's result, or nothing when it is not prepared: no thread
// could start, the work was stopped, or prepare threw. The caller then
// prepares the item itself, so that a failure is reported in order, by the
// caller, as one thread would report it.
template <class Result>
class WorkAhead {
 public:
  using Prepare = std::function<Result(std::size_t)>;

  WorkAhead(std::size_t n, std::size_t window, int threads, Prepare prepare)
      : m_prepare(std::move(prepare)),
        m_window(std::max<std::size_t>(window, 1)),
        m_results(n),
        m_done(n, 0) {
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max(threads, 0)), n);
    // A thread that cannot start leaves its items to the others, or to the
    // caller when none starts.
    try {
      for (std::size_t t = 0; t < count; ++t) m_threads.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
    if (m_threads.empty()) m_stopped = true;
  }
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;
  ~WorkAhead() { stop(); }

  // Item i's result, once prepared (waiting for it); nothing as said above.
  std::optional<Result> take(std::size_t i) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped || i >= m_results.size()) return std::nullopt;
    if (m_done[i] == 0) {
      if (i > m_taken) {
        // The items passed over are not prepared; the threads go on to i.
        m_taken = i;
        if (m_idle > 0) m_room.notify_all();
      }
      m_waiting_for = i;
      m_ready.wait(lock, [&] { return m_stopped || m_done[i] != 0; });
      m_waiting_for = kNone;
    }
    if (m_stopped) return std::nullopt;
    std::unique_ptr<Result> r = std::move(m_results[i]);
    m_taken = i + 1;
    if (m_idle > 0 && has_room(true)) m_room.notify_all();
    if (!r) return std::nullopt;
    return std::optional<Result>(std::move(*r));
  }

  // Ends the work: every thread joined, and take() gives nothing from now on
  // (for a caller whose own steps have changed what the items read).
  void stop() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stopped = true;
    }
    m_ready.notify_all();
    m_room.notify_all();
    for (std::thread& t : m_threads)
      if (t.joinable()) t.join();
    m_threads.clear();
    m_results.clear();
  }

 private:
  static constexpr std::size_t kNone = std::size_t(-1);

  // Whether a thread may take the next item: within the window ahead of the
  // caller, or, for a thread that waits, once half of the window is free (so
  // that the threads do not wake for every item taken).
  bool has_room(bool waited) const {
    const std::size_t ahead = m_next > m_taken ? m_next - m_taken : 0;
    return waited ? ahead <= m_window / 2 : ahead < m_window;
  }

  void work() {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_stopped && m_next < m_results.size() && !has_room(false)) {
          ++m_idle;
          m_room.wait(lock,
                      [&] { return m_stopped || m_next >= m_results.size() || has_room(true); });
          --m_idle;
        }
        if (m_stopped || m_next >= m_results.size()) return;
        i = m_next++;
        // An item the caller has gone past is not prepared.
        if (i < m_taken) {
          m_done[i] = 1;
          continue;
        }
      }
      std::unique_ptr<Result> r;
      try {
        r = std::make_unique<Result>(m_prepare(i));
      } catch (...) {
        r.reset();  // the caller prepares it and meets the failure itself
      }
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopped) return;
      m_results[i] = std::move(r);
      m_done[i] = 1;
      if (m_waiting_for == i) m_ready.notify_one();
    }
  }

  Prepare m_prepare;
  std::size_t m_window;
  std::vector<std::unique_ptr<Result>> m_results;
  std::vector<unsigned char> m_done;
  std::size_t m_next = 0;             // the next item a thread prepares
  std::size_t m_taken = 0;            // items below it are taken or passed over
  std::size_t m_waiting_for = kNone;  // the item the caller waits for
  std::size_t m_idle = 0;             // threads waiting for room in the window
  bool m_stopped = false;
  std::mutex m_mutex;
  std::condition_variable m_ready;     // the caller's item is done, or the work stopped
  std::condition_variable m_room;      // the window has room, or the work stopped
  std::vector<std::thread> m_threads;  // last: started once the rest is set
};

}  // namespace tg
