#include "gale5/site_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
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

}  // namespace

InputFailure run_site(SitePlan& plan, const SiteRunInputs& in, const float* deviates,
                      const std::atomic<bool>& stop) {
  if (!plan.write_output && !plan.write_sg_log && !plan.write_ymx && !plan.write_tymx) return {};
  const LargeVector<SharedStep>& steps = in.shared->steps;
  const auto& text = in.shared->gradient_text;
  const std::vector<int32_t>& counts = *in.counts;

  RowFile out, sg;
  if (plan.write_output) {
    if (!out.open(plan.output_file)) return write_failure(out);
    out.write(kStepHeader);
    out.write("\n");
  }
  if (plan.write_sg_log) sg.open(in.sg_log);  // a Sg_log.txt that cannot be opened is skipped

  std::vector<Maxima> years(counts.size());
  std::vector<Maxima> typhoons(static_cast<std::size_t>(in.shared->first_slot.back()));
  SiteStep s;
  StepRowWriter rows;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if ((i & 0xFFFF) == 0 && stop.load(std::memory_order_relaxed)) return {};
    const SharedStep& st = steps[i];
    site_step(st.grad, plan.model, deviates[i], s, in.shared->known(i));
    const char* gradient = text.empty() ? nullptr : text[i].data();
    char* row = nullptr;
    if (out.is_open()) {
      row = out.reserve(kStepRowBytes);
      out.commit(rows.put(row, st.year, st.number, s, gradient));
    }
    if (sg.is_open()) {
      // The Sg_log row repeats fields of the step row, where the site writes one.
      char* const q = sg.reserve(kSgRowBytes);
      sg.commit(row != nullptr ? put_sg_row_from_step_row(q, row)
                               : put_sg_row(q, st.year, s, gradient));
    }
    update_maxima(years[static_cast<std::size_t>(st.year - 1)], s, st.gdir);
    if (const int64_t slot = in.shared->slot(st); slot >= 0)
      update_maxima(typhoons[static_cast<std::size_t>(slot)], s, st.gdir);
  }
  if (out.is_open() && !out.close()) return write_failure(out);
  sg.close();

  if (plan.write_ymx)
    if (InputFailure f = write_whole_file(plan.ymx_file, annual_maxima_text(years))) return f;
  if (plan.write_tymx)
    if (InputFailure f = write_whole_file(
            plan.tymx_file, typhoon_maxima_text(counts, in.shared->first_slot, typhoons)))
      return f;
  return {};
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

  const auto worker = [&] {
    std::vector<float> own;
    for (;;) {
      const std::size_t k = next_site.fetch_add(1);
      if (k >= n_sites || stop.load()) return;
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
        f = run_site(plans[k], in, deviates, stop);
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

  const std::size_t n_threads =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), n_sites);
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
