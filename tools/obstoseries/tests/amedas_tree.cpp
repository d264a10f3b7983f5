/*
 * Builds observation folders on disk for tests. Station records become code page 932 index files,
 * while month files are put together from day blocks whose values come from a hash of station and
 * time. No random state is involved, so a test can call GeneratedValues with the same arguments to
 * learn what a written line holds. WriteAmedasTree joins both halves and varies folder names, file
 * names and line ends between entries.
 */
#include "tools/obstoseries/tests/amedas_tree.h"

#include <iconv.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "common/text.h"
#include "tools/obstoseries/core/amedas_input.h"
#include "tools/obstoseries/core/obs_series.h"

namespace obs_test {

std::string ToCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  std::string in(utf8), out(utf8.size() * 2 + 4, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  // Closed before the result is checked, so the converter is released on the failing path too.
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) throw std::runtime_error("not code page 932 text");
  out.resize(out.size() - outLeft);
  return out;
}

namespace {

// Width counts bytes, not characters. Whole pads are added while they fit, then blanks: a 5-byte
// name in 14 bytes with a 2-byte pad grows to 13 and gets one blank. Longer input is cut at the
// width, and `pad` must not be empty or the first loop would not end.
std::string PadBytes(std::string bytes, std::size_t width, std::string_view pad) {
  while (bytes.size() + pad.size() <= width) bytes += pad;
  while (bytes.size() < width) bytes += ' ';
  return bytes.substr(0, width);
}

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

}  // namespace

std::string IndexRecord(const TreeStation& s) {
  std::string r = fmt::format("{:5d}", s.number);
  r += PadBytes(ToCp932(s.kanji), 14, "\x81\x40");
  r += PadBytes(ToCp932(s.katakana), 11, " ");
  r += PadBytes(ToCp932(s.shortName), 7, " ");
  r += fmt::format("{:2d}{:3d}{:3d}{:3d}{:4d}", s.latDeg, s.latMin10, s.lonDeg, s.lonMin10,
                   s.altitude);
  return r;
}

std::string IndexFile(const std::vector<TreeStation>& stations, const std::string& lineEnd,
                      bool endLast) {
  std::string bytes;
  for (std::size_t i = 0; i < stations.size(); ++i) {
    bytes += IndexRecord(stations[i]);
    if (i + 1 < stations.size() || endLast) bytes += lineEnd;
  }
  return bytes;
}

LineValues GeneratedValues(int station, int year, int month, int day, int step) {
  // Each factor exceeds the largest value added after it (month 12 below 13, day 31 below 32, step
  // 144 below 145), so no two times share a number. 2005-09-01 step 1 gives 120983506.
  const uint32_t h = Mix(static_cast<uint32_t>(station) * 2654435761U ^
                         static_cast<uint32_t>(((year * 13 + month) * 32 + day) * 145 + step));
  LineValues v{};
  v.precipitation = h % 91 == 0 ? 999 : static_cast<int>(h % 5);
  v.temperature = h % 97 == 0 ? 999 : static_cast<int>((h >> 3) % 400) - 100;
  v.direction = h % 89 == 0 ? 99 : static_cast<int>((h >> 5) % 17);  // 0 is calm
  v.speed = h % 83 == 0 ? 99 : static_cast<int>((h >> 7) % 30);
  v.sunshine = static_cast<int>((h >> 9) % 11);
  return v;
}

std::string DayBlock(const TreeStation& s, int year, int month, int day, int lines) {
  std::string text = fmt::format("{},{},{:02d},{},{}\n", s.number, s.kind, year % 100, month, day);
  for (int step = 1; step <= lines; ++step) {
    const LineValues v = GeneratedValues(s.number, year, month, day, step);
    // The last digit counts ten-minute steps and the digits before it hours: step 5 gives 0005,
    // step 6 gives 0010 and step 144 gives 0240.
    const int code = (step / 6) * 10 + step % 6;
    if (s.kind == 2) {
      text += fmt::format("{:04d},{}\n", code, v.precipitation);
    } else if (s.kind == 3) {
      text += fmt::format("{:04d},{},{},{},{}\n", code, v.precipitation, v.temperature, v.direction,
                          v.speed);
    } else {
      text += fmt::format("{:04d},{},{},{},{},{}\n", code, v.precipitation, v.temperature,
                          v.direction, v.speed, v.sunshine);
    }
  }
  return text;
}

std::string MonthFile(const TreeStation& s, int year, int month) {
  std::string text;
  for (int day = 1; day <= tg::obs::DaysInMonth(year, month); ++day) {
    text += DayBlock(s, year, month, day);
  }
  return text;
}

void WriteAmedasTree(const std::string& dataFolder, const std::vector<TreeStation>& stations,
                     const std::vector<TreeMonth>& months) {
  for (std::size_t i = 0; i < months.size(); ++i) {
    const TreeMonth& m = months[i];
    // The first-level folder changes with every month, the am10 spelling after every second one,
    // so four months cover the four combinations.
    const std::string first = i % 2 == 0 ? "CD1" : "cd2";
    const std::string folder = fmt::format("{}{}/{}{:02d}{:02d}/", dataFolder, first,
                                           i % 4 < 2 ? "am10" : "AM10", m.year % 100, m.month);
    for (const TreeStation& s : stations) {
      std::string name = tg::obs::ObsInputFileName(m.month, m.year, s.number);
      // Keeps characters 1 to 7 and replaces the first letter and the extension, so odd stations
      // test name matching that ignores case.
      if (s.number % 2 == 1) name = "a" + name.substr(1, 2) + name.substr(3, 5) + ".CSV";
      WriteBytes(folder + name, MonthFile(s, m.year, m.month));
    }
  }
  // The two index files differ on purpose: one ends every record with CR LF, the other uses LF and
  // leaves the last record unterminated.
  WriteBytes(dataFolder + "CD1/idx/idx2005.07", IndexFile(stations, "\r\n", true));
  WriteBytes(dataFolder + "cd2/IDX/IDX2006.1", IndexFile(stations, "\n", false));
}

std::vector<TreeStation> MakeStations(int count) {
  static const char* kKanji[] = {"東京", "大手町", "札幌", "那覇", "ﾃｽﾄ局"};
  static const char* kKatakana[] = {"ﾄｳｷｮｳ", "ｵｵﾃﾏﾁ", "ｻｯﾎﾟﾛ", "ﾅﾊ", "ﾃｽﾄ"};
  std::vector<TreeStation> stations;
  for (int i = 0; i < count; ++i) {
    TreeStation s;
    s.number = 10001 + i;
    s.kanji = kKanji[i % 5];
    s.katakana = kKatakana[i % 5];
    // Half-width katakana take three bytes each in UTF-8, so six bytes are two whole characters.
    // Another length must stay a multiple of three, or ToCp932 throws on the broken character.
    s.shortName = std::string(kKatakana[i % 5]).substr(0, 6);
    s.latMin10 = 100 + i;
    s.altitude = 5 * i;
    stations.push_back(s);
  }
  return stations;
}

}  // namespace obs_test
