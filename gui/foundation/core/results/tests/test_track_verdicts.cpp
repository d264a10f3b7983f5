// A best track gets one verdict from the closest-approach engine's reader and
// from the map's: the same bytes through both, the same acceptance or refusal,
// and the same points when both read it (one departure, named below).
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/tests/binary_track_bytes.h"
#include "common/track_file.h"
#include "gui/foundation/core/results/best_track_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

using track_tests::BinaryTrack;

TEST(TrackVerdicts, EngineAndMapAgree) {
  const std::string header = "4,12,2,9,1,6,9,8,18\n";
  const std::string point = "9,2,12.5,30.0,130.0,950.0,60.0,40.0,30.0,15.0\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::size_t> points;  // none: both refuse
    bool engineRefuses = false;         // the one departure below
  } cases[] = {
      {"text: count and lines agree", header + point + point, 2},
      {"text: a count above the lines", header + point, 1},
      {"text: a count below the lines", header + point + point + point, 3},
      {"text: a header alone", header, 0},
      {"text: a header of year and number", "4,12\n" + point, 1},
      {"text: decimal hours in the header", "4,12,1,9,1,6.5,9,8,23.99\n" + point, 1},
      {"text: no line end after the last point", header + point + point.substr(0, point.size() - 1),
       2},
      {"text: CR LF line ends", "4,12,1,9,1,6,9,8,18\r\n9,2,12.5,30,130,950,60,40,30,15\r\n", 1},
      {"text: blank lines", header + "\n" + point + "\n", 1},
      {"text: a point cut inside a value", header + point + "9,2,12.5,30.0,13", std::nullopt},
      {"text: a point of five values", header + "9,2,12.5,30.0,130.0\n", std::nullopt},
      // The map draws a point of six values (position and pressure), its
      // further values 0; the engine needs depth, radius, speed and direction
      // to select a typhoon and stops on the line.
      {"text: a point of six values", header + "9,2,12.5,30.0,130.0,950.0\n", 1, true},
      {"text: a value that is no number", header + "9,2,12.5,abc,130,950,60,40,30,15\n",
       std::nullopt},
      {"text: NaN", header + "9,2,12.5,nan,130,950,60,40,30,15\n", std::nullopt},
      {"text: a latitude off the globe", header + "9,2,12.5,95,130,950,60,40,30,15\n",
       std::nullopt},
      {"text: a header of one value", "4\n" + point, std::nullopt},
      {"text: a negative count", "4,12,-1\n" + point, std::nullopt},
      {"text: a year of three digits", "104,12,1\n" + point, std::nullopt},
      {"text: empty", "", std::nullopt},
      {"binary: count and points agree", BinaryTrack(2, 2), 2},
      {"binary: no points", BinaryTrack(0, 0), 0},
      {"binary: a count above the points", BinaryTrack(3, 2), std::nullopt},
      {"binary: a count below the points", BinaryTrack(1, 2), std::nullopt},
      {"binary: a header cut", BinaryTrack(0, 0).substr(0, 20), std::nullopt},
      {"binary: a latitude off the globe", BinaryTrack(1, 1, 40, 95.0f), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    const std::string path = dir / "y0412.txt";
    tt::write_file(path, c.bytes);

    tg::Track engine;
    const tt::CaughtError stop = tt::catch_error([&] { tg::read_track(path, engine); });
    TrackRecord map;
    std::optional<tg::Error> error;
    const bool read = IsBinaryTrackFile(path) ? ReadTrackBinaryFile(map, path, &error)
                                              : ReadTrackTextFile(map, path, &error);
    if (c.engineRefuses) {
      EXPECT_EQ(stop.exit_code, tg::kErrorRead) << stop.text;
      EXPECT_TRUE(read);
      EXPECT_EQ(map.points.size(), *c.points);
    } else if (c.points) {
      EXPECT_FALSE(stop.thrown) << stop.text;
      EXPECT_TRUE(read) << error->what();
      EXPECT_EQ(engine.points.size(), *c.points);
      EXPECT_EQ(map.points.size(), *c.points);
    } else {
      EXPECT_TRUE(stop.thrown);
      EXPECT_EQ(stop.exit_code, tg::kErrorRead) << stop.text;
      EXPECT_FALSE(read);
      EXPECT_TRUE(tt::refused(error, "y0412.txt", tg::kErrorRead, error ? error->line() : 0));
    }
  }
}

}  // namespace
}  // namespace tg::gui
