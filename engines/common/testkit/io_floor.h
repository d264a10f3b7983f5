// The floor every benchmark of a file-moving job measures itself against, in
// the same run: one process that reads the job's inputs once through a
// 128 KiB buffer (what `cat file > /dev/null` costs from a warm page cache)
// and writes as many bytes as each output holds into a new file of its own.
// A job's time over this floor is what its parsing, computing and formatting
// cost. Header only, so that benchmarks without the test kit use it as well.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tg::bench {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

inline double seconds_since(clock_type::time_point t0) {
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// User + system CPU seconds of this process so far: on a busy machine the
// processor times compare more steadily than the wall times.
inline double own_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// A wall and a processor time, seconds.
struct timing {
  double wall = 0, cpu = 0;
  timing& operator+=(const timing& t) {
    wall += t.wall;
    cpu += t.cpu;
    return *this;
  }
};

template <class Work>
timing time_it(Work&& work) {
  const double c0 = own_cpu_seconds();
  const auto t0 = clock_type::now();
  work();
  return {seconds_since(t0), own_cpu_seconds() - c0};
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Reading the files whole through a 128 KiB buffer.
inline timing read_floor(const std::vector<fs::path>& paths) {
  std::vector<char> buffer(std::size_t(128) << 10);
  return time_it([&] {
    for (const fs::path& p : paths) {
      std::FILE* f = std::fopen(p.c_str(), "rb");
      if (f == nullptr) continue;
      while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
      }
      std::fclose(f);
    }
  });
}

// Writing `sizes[i]` bytes into new file i under `scratch`, which is emptied
// first and removed afterwards. Only the writes are timed.
inline timing write_floor(const std::vector<std::uintmax_t>& sizes, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  std::uintmax_t largest = 0;
  for (std::uintmax_t s : sizes) largest = std::max(largest, s);
  const std::string bytes(std::size_t(largest), 'x');
  const timing t = time_it([&] {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      std::FILE* f = std::fopen((scratch / fmt::format("{}", i)).c_str(), "wb");
      if (f == nullptr) continue;
      std::fwrite(bytes.data(), 1, std::size_t(sizes[i]), f);
      std::fclose(f);
    }
  });
  fs::remove_all(scratch);
  return t;
}

inline std::vector<std::uintmax_t> file_sizes(const std::vector<fs::path>& paths) {
  std::vector<std::uintmax_t> sizes;
  for (const fs::path& p : paths) {
    std::error_code ec;
    const std::uintmax_t s = fs::file_size(p, ec);
    sizes.push_back(ec ? 0 : s);
  }
  return sizes;
}

// The whole floor of a job: its inputs read, its outputs' bytes written.
inline timing io_floor(const std::vector<fs::path>& inputs, const std::vector<fs::path>& outputs,
                       const fs::path& scratch) {
  const std::vector<std::uintmax_t> sizes = file_sizes(outputs);
  timing t = read_floor(inputs);
  t += write_floor(sizes, scratch);
  return t;
}

// The same floor in a process of its own, for jobs so small that starting
// the job's program is a good part of its time: this program started again
// (fork and exec) with "--io-floor-child LIST", which reads the inputs and
// writes the outputs' byte counts that LIST names; the wall time from the
// start to the end of that process, its processor time from its resource
// usage. A benchmark that uses it calls io_floor_child() first thing in main.
inline timing io_floor_process(const std::vector<fs::path>& inputs,
                               const std::vector<fs::path>& outputs, const fs::path& scratch) {
  const std::vector<std::uintmax_t> sizes = file_sizes(outputs);
  fs::create_directories(scratch);
  const fs::path list = scratch.string() + ".list";
  {
    std::FILE* f = std::fopen(list.c_str(), "wb");
    if (f == nullptr) return {};
    fmt::print(f, "{}\n", scratch.string());
    for (const fs::path& p : inputs) fmt::print(f, "r {}\n", p.string());
    for (std::uintmax_t s : sizes) fmt::print(f, "w {}\n", s);
    std::fclose(f);
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  rusage before{};
  getrusage(RUSAGE_CHILDREN, &before);
  const auto t0 = clock_type::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(self.c_str(), self.c_str(), "--io-floor-child", list.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  const double wall = seconds_since(t0);
  rusage after{};
  getrusage(RUSAGE_CHILDREN, &after);
  const auto cpu_of = [](const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
  };
  fs::remove(list);
  return {wall, cpu_of(after) - cpu_of(before)};
}

// The child of io_floor_process: when argv asks for it, does the floor's
// work and returns true (main then returns 0); false otherwise.
inline bool io_floor_child(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--io-floor-child") return false;
  std::FILE* f = std::fopen(argv[2], "rb");
  if (f == nullptr) return true;
  std::vector<fs::path> inputs;
  std::vector<std::uintmax_t> sizes;
  fs::path scratch;
  char line[4096];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (scratch.empty())
      scratch = text;
    else if (text.rfind("r ", 0) == 0)
      inputs.emplace_back(text.substr(2));
    else if (text.rfind("w ", 0) == 0)
      sizes.push_back(std::stoull(text.substr(2)));
  }
  std::fclose(f);
  read_floor(inputs);
  write_floor(sizes, scratch);
  return true;
}

// Runs of one kind against their floors: each printed, then the medians.
struct run_figures {
  std::vector<double> wall, cpu, floor_wall, floor_cpu;
  void add(const timing& run, const timing& floor) {
    wall.push_back(run.wall);
    cpu.push_back(run.cpu);
    floor_wall.push_back(floor.wall);
    floor_cpu.push_back(floor.cpu);
  }
  std::string last() const {
    return fmt::format(
        "{:.3f} s wall, {:.3f} s cpu; floor {:.3f} s, {:.3f} s cpu: {:.2f}x wall, "
        "{:.2f}x cpu",
        wall.back(), cpu.back(), floor_wall.back(), floor_cpu.back(),
        wall.back() / floor_wall.back(), cpu.back() / floor_cpu.back());
  }
  std::string medians() const {
    const double w = median(wall), c = median(cpu), fw = median(floor_wall), fc = median(floor_cpu);
    return fmt::format(
        "{:.3f} s wall, {:.3f} s cpu; floor {:.3f} s, {:.3f} s cpu: {:.2f}x wall, "
        "{:.2f}x cpu",
        w, c, fw, fc, w / fw, c / fc);
  }
};

}  // namespace tg::bench
