// The site profile file ("sites-<direction tag>-<position>.tpd"): the
// vertical profile of the flow solver's fields at one site for one wind
// direction, one row per mesh level from the ground upward.
//
// Layout: line 1 the level count in free format; line 2 the column names
// " z_agl u v w p tke ted z_asl"; then one row per level, eight values in
// E16.8 (128 characters). Written with LF line ends; readers take CR LF too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ctpd/site_spec.h"

namespace tg::ctpd {

// The eight columns, one value per level (all of one length).
struct site_profile {
  std::vector<float> z_agl;  // height above the site's ground, m (0 at level 1)
  std::vector<float> u;      // along the mesh x axis (downwind)
  std::vector<float> v;      // along the mesh y axis (to the left of the flow)
  std::vector<float> w;      // vertical
  std::vector<float> p;      // pressure
  std::vector<float> tke;    // turbulent kinetic energy
  std::vector<float> ted;    // its dissipation rate
  std::vector<float> z_asl;  // height above sea level, m

  void resize(std::size_t levels);
  std::size_t levels() const { return z_asl.size(); }
};

inline constexpr std::string_view kProfileColumns = " z_agl u v w p tke ted z_asl";

// "sites-" tag "-" position ".tpd", the position text of the site's
// latitude and longitude (format_latlon_dms): two sites at one position, to a
// hundredth of a second, share a name.
std::string tpd_file_name(std::string_view tag, const location_spec& location);
// The same name from the position text: a run names a site's profiles of
// every direction from one text.
std::string tpd_file_name(std::string_view tag, std::string_view position);

// Folder text of a flow-solver project as the names are appended to it:
// trailing blanks removed, '\' taken as '/'. Nothing is added: the text ends
// with its separator.
std::string solver_folder_text(std::string_view folder);

// The file's text, LF line ends.
std::string format_site_profile(const site_profile& profile);

// Writes the file under a temporary name beside `path` and renames it over
// `path` once every byte is written, so a file of this name is always whole
// (ResultFiles::File). A file that cannot be written or renamed ends the run:
// error stop -1 (exit code 255) naming `path`; one whose folder cannot take
// it, error stop 1.
void write_site_profile_file(const std::string& path, const site_profile& profile);

}  // namespace tg::ctpd
