#include "gale5/site_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "common/console.h"
#include "common/error_stop.h"
#include "gale5/site_results.h"

namespace tg::gale5 {
namespace {

// A file written through one large buffer.
class RowFile {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

  ~RowFile() { close(); }

  // With `buffered` false, write() goes straight to the file (whole texts).
  bool open(const std::string& path, bool buffered = true) {
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      error_ = errno;
      return false;
    }
    if (buffered) {
      // Left unset: only what is put is written out.
      buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
      cur_ = buffer_.get();
    }
    return true;
  }
  bool is_open() const { return fd_ >= 0; }

  // Room for n bytes at the returned position; commit() takes what was put.
  char* reserve(std::size_t n) {
    if (static_cast<std::size_t>(buffer_.get() + kBufferBytes - cur_) < n) flush();
    return cur_;
  }
  void commit(char* end) { cur_ = end; }
  void write(std::string_view s) {
    if (!buffer_) {
      put_out(s.data(), s.data() + s.size());
      return;
    }
    while (!s.empty()) {
      const std::size_t room = static_cast<std::size_t>(buffer_.get() + kBufferBytes - cur_);
      const std::size_t n = std::min(room, s.size());
      std::memcpy(cur_, s.data(), n);
      cur_ += n;
      s.remove_prefix(n);
      if (!s.empty()) flush();
    }
  }

  // False when any write failed.
  bool close() {
    if (fd_ < 0) return error_ == 0;
    flush();
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    return error_ == 0;
  }
  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  void flush() {
    put_out(buffer_.get(), cur_);
    cur_ = buffer_.get();
  }
  void put_out(const char* p, const char* end) {
    while (p < end && error_ == 0) {
      const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(end - p));
      if (n < 0) {
        if (errno == EINTR) continue;
        error_ = errno;
      } else {
        p += n;
      }
    }
  }

  int fd_ = -1;
  int error_ = 0;
  std::string path_;
  std::unique_ptr<char[]> buffer_;
  char* cur_ = nullptr;
};

InputFailure write_failure(const RowFile& f) {
  return InputFailure{kErrorNotFound, f.error(), f.path()};
}

InputFailure write_whole_file(const std::string& path, const std::string& text) {
  RowFile f;
  if (!f.open(path, false)) return write_failure(f);
  f.write(text);
  if (!f.close()) return write_failure(f);
  return {};
}

// One site's run. Its thread computes the steps in order (a step's
// roughness iteration starts where the step before ended, so a site's steps
// cannot be split between threads); a thread with nothing else to do may
// take the formatting and writing of the rows, which the site's thread then
// hands over a block of steps at a time. The rows are formatted by the same
// writer in the same order either way, so the files do not depend on
// whether, or from which step on, a helper took part.
class SiteRun {
 public:
  SiteRun(SitePlan& plan, const SiteRunInputs& in, const float* deviates,
          const std::atomic<bool>& stop)
      : plan_(plan), in_(in), deviates_(deviates), stop_(stop) {}

  // On the site's thread: every step, then the maxima files. Returns the
  // failure of a file that could not be written; returns early, with no
  // failure, when `stop` is set.
  InputFailure run();

  // Takes this run's rows on the calling thread: false, at once, when the
  // run has a helper already or has computed its last step.
  bool attach();
  // On the helper's thread after attach(): formats and writes the rows
  // handed over until the run has computed its last step.
  void help();

 private:
  static constexpr std::size_t kBlockSteps = 512;
  static constexpr std::size_t kBlocks = 4;
  struct Block {
    std::array<SiteStep, kBlockSteps> steps;
    std::size_t begin = 0, end = 0;  // step indices
  };

  void compute(std::size_t i, SiteStep& s) {
    const StationStep& st = in_.shared->steps[i];
    site_step(st.grad, plan_.model, deviates_[i], s, in_.shared->known(i));
    update_maxima(years_[static_cast<std::size_t>(st.year - 1)], s, st.gdir);
    if (const int64_t slot = in_.shared->slot(st); slot >= 0)
      update_maxima(typhoons_[static_cast<std::size_t>(slot)], s, st.gdir);
  }
  void put_rows(std::size_t i, const SiteStep& s) {
    const StationStep& st = in_.shared->steps[i];
    const auto& text = in_.shared->gradient_text;
    const char* gradient = text.empty() ? nullptr : text[i].data();
    const auto& deviates = in_.shared->deviate_text;
    const char* deviate = deviates.empty() ? nullptr : deviates[i].data();
    char* row = nullptr;
    if (out_.is_open()) {
      row = out_.reserve(kStepRowBytes);
      out_.commit(rows_.put(row, st.year, st.number, s, gradient, deviate));
    }
    if (sg_.is_open()) {
      // The Sg_log row repeats fields of the step row, where the site writes one.
      char* const q = sg_.reserve(kSgRowBytes);
      sg_.commit(row != nullptr ? put_sg_row_from_step_row(q, row)
                                : put_sg_row(q, st.year, s, gradient));
    }
  }
  // The steps of [begin, end) computed and handed to the helper.
  void hand_over(std::size_t begin, std::size_t end);
  // The last step computed (or the run stopped): waits until a helper has
  // written what it was handed. Once is enough; more calls change nothing.
  void finish();

  SitePlan& plan_;
  const SiteRunInputs& in_;
  const float* deviates_;
  const std::atomic<bool>& stop_;
  RowFile out_, sg_;
  StepRowWriter rows_;
  std::vector<Maxima> years_, typhoons_;

  std::mutex m_;
  std::condition_variable cv_;
  std::atomic<bool> helped_{false};
  bool computed_ = false;     // the site's thread has no more steps to hand over
  bool helper_left_ = false;  // the helper has written every block it was handed
  std::vector<Block> blocks_;
  std::deque<Block*> full_, empty_;
  std::exception_ptr helper_error_;
};

InputFailure SiteRun::run() {
  // However the run ends, a helper has written what it was handed before
  // the files close.
  struct Finish {
    SiteRun& run;
    ~Finish() { run.finish(); }
  } finish_at_end{*this};
  if (!plan_.write_output && !plan_.write_sg_log && !plan_.write_ymx && !plan_.write_tymx)
    return {};
  const std::vector<int32_t>& counts = *in_.counts;
  if (plan_.write_output) {
    if (!out_.open(plan_.output_file)) return write_failure(out_);
    out_.write(kStepHeader);
    out_.write("\n");
  }
  if (plan_.write_sg_log) sg_.open(in_.sg_log);  // a Sg_log.txt that cannot be opened is skipped

  years_.assign(counts.size(), Maxima{});
  typhoons_.assign(static_cast<std::size_t>(in_.shared->first_slot.back()), Maxima{});
  const std::size_t n = in_.shared->steps.size();
  bool stopped = false;
  for (std::size_t b = 0; b < n && !stopped; b += kBlockSteps) {
    if ((b & 0xFFFF) == 0 && stop_.load(std::memory_order_relaxed)) {
      stopped = true;
      break;
    }
    const std::size_t e = std::min(n, b + kBlockSteps);
    if (helped_.load(std::memory_order_acquire)) {
      hand_over(b, e);
      continue;
    }
    SiteStep s;
    for (std::size_t i = b; i < e; ++i) {
      compute(i, s);
      put_rows(i, s);
    }
  }
  finish();
  if (helper_error_) std::rethrow_exception(helper_error_);
  if (stopped) return {};

  if (out_.is_open() && !out_.close()) return write_failure(out_);
  sg_.close();
  if (plan_.write_ymx)
    if (InputFailure f = write_whole_file(plan_.ymx_file, annual_maxima_text(years_))) return f;
  if (plan_.write_tymx)
    if (InputFailure f = write_whole_file(
            plan_.tymx_file, typhoon_maxima_text(counts, in_.shared->first_slot, typhoons_)))
      return f;
  return {};
}

bool SiteRun::attach() {
  std::lock_guard lock(m_);
  if (computed_ || helped_.load()) return false;
  blocks_.resize(kBlocks);
  for (Block& b : blocks_) empty_.push_back(&b);
  helped_.store(true, std::memory_order_release);
  return true;
}

void SiteRun::hand_over(std::size_t begin, std::size_t end) {
  Block* block = nullptr;
  {
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return !empty_.empty(); });
    block = empty_.front();
    empty_.pop_front();
  }
  block->begin = begin;
  block->end = end;
  for (std::size_t i = begin; i < end; ++i) compute(i, block->steps[i - begin]);
  {
    std::lock_guard lock(m_);
    full_.push_back(block);
  }
  cv_.notify_all();
}

void SiteRun::help() {
  for (;;) {
    Block* block = nullptr;
    {
      std::unique_lock lock(m_);
      cv_.wait(lock, [&] { return !full_.empty() || computed_; });
      if (full_.empty()) {
        // Told while the lock is held: the site's thread, which may end the
        // run as soon as it hears, cannot wake before this thread lets go.
        helper_left_ = true;
        cv_.notify_all();
        return;
      }
      block = full_.front();
      full_.pop_front();
    }
    try {
      if (!helper_error_)
        for (std::size_t i = block->begin; i < block->end; ++i)
          put_rows(i, block->steps[i - block->begin]);
    } catch (...) {
      helper_error_ = std::current_exception();  // read by the site's thread after finish()
    }
    {
      std::lock_guard lock(m_);
      empty_.push_back(block);
    }
    cv_.notify_all();
  }
}

void SiteRun::finish() {
  std::unique_lock lock(m_);
  computed_ = true;
  cv_.notify_all();
  if (helped_.load()) cv_.wait(lock, [&] { return helper_left_; });
}

}  // namespace

InputFailure run_site(SitePlan& plan, const SiteRunInputs& in, const float* deviates,
                      const std::atomic<bool>& stop) {
  return SiteRun(plan, in, deviates, stop).run();
}

void run_sites(std::vector<SitePlan>& plans, const SiteRunInputs& in, int threads) {
  const std::size_t n_sites = plans.size();
  const std::size_t n_steps = in.shared->steps.size();
  const bool same = in.shared->same_deviates;

  std::mutex m;
  std::condition_variable cv;
  std::vector<char> done(n_sites, 0);
  std::vector<InputFailure> failures(n_sites);
  // Any other error of a site (a fatal numerical error) is carried to this
  // thread and rethrown there in site order.
  std::vector<std::exception_ptr> errors(n_sites);
  std::size_t next_draw = 0;  // the site whose deviates are drawn next
  std::atomic<std::size_t> next_site{0};
  std::atomic<bool> stop{false};
  std::vector<SiteRun*> running(n_sites, nullptr);  // under m

  // A thread with no site left to start takes the rows of a site still
  // running, one after another while there are such sites; it waits for
  // sites that are about to start (drawing their deviates, or not yet
  // listed) and leaves when every site has a helper or is past its steps.
  const auto help_running_sites = [&] {
    for (;;) {
      SiteRun* run = nullptr;
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] {
          if (stop.load()) return true;
          bool starting = false;
          for (std::size_t k = 0; k < n_sites; ++k) {
            if (done[k] != 0) continue;
            if (running[k] == nullptr) {
              starting = true;
            } else if (running[k]->attach()) {
              run = running[k];
              return true;
            }
          }
          return !starting;
        });
      }
      if (run == nullptr) return;
      run->help();
    }
  };
  const auto worker = [&] {
    std::vector<float> own;
    for (;;) {
      const std::size_t k = next_site.fetch_add(1);
      if (stop.load()) return;
      if (k >= n_sites) {
        help_running_sites();
        return;
      }
      InputFailure f;
      std::exception_ptr error;
      try {
        const float* deviates = in.shared->deviates.data();
        if (!same) {
          // The generators are process-wide: the sites draw in site order.
          own.resize(n_steps);
          {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return next_draw == k || stop.load(); });
            if (stop.load()) return;
            draw_site_uniforms(own, false);
            ++next_draw;
          }
          cv.notify_all();
          normal_deviates_of(own, 1);
          deviates = own.data();
        }
        SiteRun run(plans[k], in, deviates, stop);
        {
          std::lock_guard lock(m);
          running[k] = &run;
        }
        cv.notify_all();
        // Unlisted before it goes, whatever way run() ends.
        struct Unlist {
          std::mutex& m;
          SiteRun*& entry;
          ~Unlist() {
            std::lock_guard lock(m);
            entry = nullptr;
          }
        } unlist{m, running[k]};
        f = run.run();
      } catch (const std::bad_alloc&) {
        f = InputFailure{kErrorAllocation, 0, {}};
      } catch (...) {
        error = std::current_exception();
      }
      {
        std::lock_guard lock(m);
        failures[k] = std::move(f);
        errors[k] = error;
        done[k] = 1;
      }
      cv.notify_all();
    }
  };

  // Up to one helper for each site.
  const std::size_t n_threads =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 2 * n_sites);
  std::vector<std::thread> pool;
  try {
    for (std::size_t t = 0; t < n_threads; ++t) pool.emplace_back(worker);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the ones there are take all sites.
  }
  if (pool.empty()) worker();

  const std::string tail =
      in.shared->progress + (FreeLine() << "---> writing output file").str() + "\n";
  for (std::size_t k = 0; k < n_sites; ++k) {
    InputFailure f;
    std::exception_ptr error;
    {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return done[k] != 0; });
      f = failures[k];
      error = errors[k];
    }
    std::fwrite(plans[k].console.data(), 1, plans[k].console.size(), stdout);
    std::fwrite(tail.data(), 1, tail.size(), stdout);
    std::fflush(stdout);
    if (f || error) {
      {
        std::lock_guard lock(m);
        stop.store(true);
      }
      cv.notify_all();
      for (std::thread& t : pool) t.join();
      if (error) std::rethrow_exception(error);
      error_stop(f.code, f.status, f.detail);
    }
  }
  for (std::thread& t : pool) t.join();
}

}  // namespace tg::gale5
