// Site profiles from a flow solver's results: which wind directions of a
// site list already have their profile files, and the extraction of one
// direction's files from the solver's mesh and node fields.
//
// `folder` is a flow-solver project's basic folder text, ending with its
// separator (trailing blanks are removed, '\' is taken as '/'); `prefix` is
// a name prefix put before every solver and profile file name (leading and
// trailing blanks removed; blank in every run of the comparison).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// regard to ASCII case). Nothing is written.
std::vector<bool> find_tpd_files(std::string_view folder, std::string_view prefix,
                                 std::span<const site_spec> sites,
                                 std::span<const std::string> tags);

// Writes the profile file of every site of the list for the wind direction
// `wind_direction` (degrees, the direction the wind comes from), replacing
// files of the same name, and sets each site's mlon and mlat. `centre` is the
// mesh centre, its mlon and mlat in arc-minutes. The solver files are read
// once, before the first site is placed. Every failure throws a tg::Error
// whose exit code is one of solver_results.h's (or 255 for a profile file
// that cannot be written, kProfileNotFinite for a site whose profile holds a
// value that is not a finite number: nothing is written for it); the files
// of sites already written stay.
void extract_site_profiles(std::string_view folder, std::string_view prefix,
                           std::span<site_spec> sites, float wind_direction,
                           const location_spec& centre);

// The steps of extract_site_profiles, for callers that time them.

// Folder text and name prefix joined: the start of every file name.
std::string solver_base(std::string_view folder, std::string_view prefix);
// Reads the mesh counts, step, grid and fields of direction `tag` under
// `base`; node coordinates averaged from the vertices.
solver_mesh read_solver_results(const std::string& base, std::string_view tag);
// For each site in list order: its arc-minutes, its position in the
// direction's frame (lonlat_to_wind_xy about the centre), the node cell
// around it along x (exit code 151 when there is none) and along y (152), the
// bilinear blend of the cell's four node columns at every level, checked
// finite (exit code kProfileNotFinite), and its profile file written under
// `base`.
void write_site_profiles(const solver_mesh& mesh, const std::string& base, std::string_view tag,
                         std::span<site_spec> sites, float wind_direction,
                         const location_spec& centre);

}  // namespace tg::ctpd
