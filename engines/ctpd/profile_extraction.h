// Site profiles from a flow solver's results: which wind directions of a
// site list already have their profile files, and the extraction of one
// direction's files from the solver's mesh and node fields.
//
// `folder` is a flow-solver project's basic folder text, ending with its
// separator (trailing blanks are removed, '\' is taken as '/'); `prefix` is
// a name prefix put before every solver and profile file name (leading and
// trailing blanks removed; blank in every run of the comparison).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/paths.h"
#include "ctpd/site_profile_file.h"
#include "ctpd/site_spec.h"
#include "ctpd/solver_results.h"

namespace tg::ctpd {

// Exit code of an extraction whose site profile holds a value that is not a
// finite number (the node fields or coordinates around the site do): the
// solver's results cannot be read as numbers there, a read error.
inline constexpr int kProfileNotFinite = 2;

// One flag per direction tag: true when the profile file of every site of
// the list exists for that tag (so true for an empty list), false when one is
// missing. Names as tpd_file_name; the file system is asked by name (without
// regard to ASCII case). Nothing is written. `listing`, when given, is the
// listing of the folder the names lie in (folder_of(solver_base(folder,
// prefix))), made by the caller for several lists; else it is made here.
std::vector<bool> find_tpd_files(std::string_view folder, std::string_view prefix,
                                 std::span<const site_spec> sites,
                                 std::span<const std::string> tags,
                                 const FolderListing* listing = nullptr);

// Writes the profile file of every site of the list for the wind direction
// `wind_direction` (degrees, the direction the wind comes from), replacing
// files of the same name, and sets each site's mlon and mlat. `centre` is the
// mesh centre, its mlon and mlat in arc-minutes. For each site in list order:
// its arc-minutes, its position in the direction's frame (lonlat_to_wind_xy
// about the centre), the node cell around it along x (exit code 151 when there
// is none) and along y (152), the bilinear blend of the cell's four node
// columns at every level, and its profile file. The solver files are read
// once, before the first site's file is written. Every failure throws a
// tg::Error whose exit code is one of solver_results.h's (or 255 for a profile
// file that cannot be written, kProfileNotFinite for a site whose profile
// holds a value that is not a finite number: nothing is written for it); the
// files of sites already written stay.
void extract_site_profiles(std::string_view folder, std::string_view prefix,
                           std::span<site_spec> sites, float wind_direction,
                           const location_spec& centre);

// Folder text and name prefix joined: the start of every file name.
std::string solver_base(std::string_view folder, std::string_view prefix);

// The extraction for the site lists of one run, which share the solver files:
// each direction's files are read once for all of them. The lists are
// extracted in the order given; when a list's extraction reads a direction,
// the lists after it are placed and sampled too, and their later extraction
// of that direction writes from those samples (failures included, in their
// place) instead of reading the files again. Each extract() behaves as
// extract_site_profiles for its list.
class profile_extractor {
 public:
  profile_extractor(std::string_view folder, std::string_view prefix, const location_spec& centre,
                    std::vector<std::span<site_spec>> lists);
  void extract(std::size_t list, float wind_direction);

  // A site's profile, or the exit code and text of its placement failure.
  struct site_result {
    int code = 0;
    std::string message;
    site_profile profile;
  };

 private:
  std::vector<std::vector<site_result>> sample(std::string_view tag, float wind_direction,
                                               std::span<const std::size_t> lists) const;
  void write(std::size_t list, std::string_view tag, std::vector<site_result>& results);

  std::string m_base;
  location_spec m_centre;
  std::vector<std::span<site_spec>> m_lists;
  // Samples taken ahead of a list's extraction, by direction tag.
  std::vector<std::map<std::string, std::vector<site_result>, std::less<>>> m_ahead;
  int64_t m_ahead_values = 0;
};

}  // namespace tg::ctpd
