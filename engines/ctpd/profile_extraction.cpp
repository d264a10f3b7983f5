/*
 * Turns a solver's results for one wind direction into a profile file per site. sample reads the
 * direction's files, places the sites of one or more lists in the mesh and blends the node columns
 * around them; write stores one list's results. extract joins the two and parks the samples of
 * later lists in m_ahead, where their own extract call picks them up. A placement failure travels
 * as a code inside its result and is thrown only when write reaches that site. find_tpd_files
 * builds its names from the same parts as write, so it finds what write has stored.
 */
#include "ctpd/profile_extraction.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "common/error.h"
#include "common/paths.h"
#include "common/text.h"
#include "ctpd/coordinates.h"
#include "ctpd/name_texts.h"
#include "ctpd/table_lookup.h"

namespace tg::ctpd {

namespace {

// The cell of an ascending node row around q: i (0-based) and the weight of
// node i + 1, or false when q lies outside, on the last node, or the row
// does not ascend.
bool place_on_axis(float q, std::span<const float> nodes, int64_t& i, float& weight) {
  int32_t index = 0;
  bool hit = false;
  bisect_sorted(q, nodes, index, hit);
  // `index` counts from 1. Of 5 nodes, 4 is the last that still has a node above it, so 5 is
  // refused.
  if (index < 1 || std::size_t(index) + 1 > nodes.size()) return false;
  i = index - 1;
  const float lo = nodes[std::size_t(i)];
  // Between nodes at 100 and 150, q = 120 gives (120 - 100) / 50 = 0.4.
  weight = (q - lo) / (nodes[std::size_t(i) + 1] - lo);
  return true;
}

}  // namespace

std::vector<bool> find_tpd_files(std::string_view folder, std::string_view prefix,
                                 std::span<const site_spec> sites,
                                 std::span<const std::string> tags, const FolderListing* listing) {
  const std::string base = solver_base(folder, prefix);
  // The profiles of every site and direction lie in one folder: listed once.
  const std::string in = folder_of(base);
  const std::string name_start = base.substr(in.size());
  std::optional<FolderListing> own;
  // `own` lives to the end of the function, so the pointer stays valid, and it is filled only when
  // the caller gave no listing.
  if (listing == nullptr) listing = &own.emplace(in);
  std::vector<std::string> positions;
  positions.reserve(sites.size());
  for (const site_spec& site : sites)
    positions.push_back(format_latlon_dms(site.location.lat, site.location.lon));
  // Flags start true and one missing file clears them, which is why an empty site list reports
  // every tag as found.
  std::vector<bool> found(tags.size(), true);
  for (std::size_t d = 0; d < tags.size(); ++d)
    for (const std::string& position : positions)
      if (!listing->has_file(name_start + tpd_file_name(tags[d], position))) {
        found[d] = false;
        break;
      }
  return found;
}

std::string solver_base(std::string_view folder, std::string_view prefix) {
  return solver_folder_text(folder) + trim(prefix);
}

namespace {

// Profile values kept ahead for later lists at most (256 MB): past it a later
// list reads the direction again.
constexpr int64_t kAheadBudget = int64_t(64) << 20;

// Eight columns per level: the seven sampled quantities and the height above ground. A hundred
// sites of 40 levels count 32000.
int64_t profile_values(std::span<const profile_extractor::site_result> results) {
  int64_t n = 0;
  for (const auto& r : results) n += int64_t(r.profile.levels()) * 8;
  return n;
}

}  // namespace

// The spans refer to the caller's site arrays, which must outlive the extractor. m_ahead takes its
// size from m_lists because `lists` has been moved from by then; this relies on m_lists being
// declared first.
profile_extractor::profile_extractor(std::string_view folder, std::string_view prefix,
                                     const location_spec& centre,
                                     std::vector<std::span<site_spec>> lists)
    : m_base(solver_base(folder, prefix)),
      m_centre(centre),
      m_lists(std::move(lists)),
      m_ahead(m_lists.size()) {}

std::vector<std::vector<profile_extractor::site_result>> profile_extractor::sample(
    std::string_view tag, float wind_direction, std::span<const std::size_t> lists) const {
  direction_results files(m_base, tag);
  const int64_t nz = files.counts().nz;
  std::vector<std::vector<site_result>> results;
  std::vector<node_cell> cells;
  struct placed {
    site_result* result;
    float px, py;
  };
  std::vector<placed> weights;
  // All results get their full size before the loop below takes pointers to them, so those
  // pointers stay valid.
  for (const std::size_t l : lists) results.emplace_back(m_lists[l].size());
  for (std::size_t a = 0; a < lists.size(); ++a) {
    const std::span<site_spec> sites = m_lists[lists[a]];
    for (std::size_t s = 0; s < sites.size(); ++s) {
      // A copy: the caller's sites get their arc-minutes in write, when their list has its turn.
      location_spec at = sites[s].location;
      dms_to_minutes(at.mlat, at.lat);
      dms_to_minutes(at.mlon, at.lon);
      float xq = 0, yq = 0;
      lonlat_to_wind_xy(m_centre.mlon, m_centre.mlat, at.mlon, at.mlat, xq, yq, wind_direction);
      site_result& r = results[a][s];
      const std::string where = m_base + tpd_file_name(tag, at);
      int64_t i = 0, j = 0;
      float px = 0, py = 0;
      // x is tested first, so a site outside along both axes reports the x code.
      if (!place_on_axis(xq, files.x_row(), i, px)) {
        r.code = kSiteOutsideX;
        r.message = fmt::format("site at x = {} m lies outside the mesh along x [{}]", xq, where);
      } else if (!place_on_axis(yq, files.y_column(), j, py)) {
        r.code = kSiteOutsideY;
        r.message = fmt::format("site at y = {} m lies outside the mesh along y [{}]", yq, where);
      } else {
        // `cells` and `weights` grow together and share an index. A site that failed has no entry
        // in either, so its profile is left unfilled.
        cells.push_back({i, j});
        weights.push_back({&r, px, py});
      }
    }
  }

  // Every record is read, whatever the sites; a placement failure stops the
  // run only after the files have been found sound.
  const std::vector<float> columns = files.read_columns(cells);
  for (std::size_t c = 0; c < cells.size(); ++c) {
    site_profile& profile = weights[c].result->profile;
    profile.resize(std::size_t(nz));
    // The order must match the order of the quantities in the columns from read_columns.
    std::vector<float>* out[] = {&profile.z_asl, &profile.u,   &profile.v,  &profile.w,
                                 &profile.p,     &profile.tke, &profile.ted};
    for (int q = 0; q < kColumnQuantities; ++q) {
      // Corners (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1).
      const float* corner[4];
      // Levels run fastest, then corners, quantities and cells. With 7 quantities and nz = 40,
      // cell 2, quantity 1, corner 3 starts at ((2 * 7 + 1) * 4 + 3) * 40 = 2520.
      for (int r = 0; r < 4; ++r)
        corner[r] = columns.data() + ((int64_t(c) * kColumnQuantities + q) * 4 + r) * nz;
      float* o = out[q]->data();
      for (int64_t k = 0; k < nz; ++k)
        o[k] = bilinear_weighted(weights[c].px, weights[c].py, corner[0][k], corner[1][k],
                                 corner[2][k], corner[3][k]);
    }
    // The lowest level is taken as the ground: heights 512 and 530 give 0 and 18 above it.
    const float ground = profile.z_asl[0];
    for (std::size_t k = 0; k < std::size_t(nz); ++k) profile.z_agl[k] = profile.z_asl[k] - ground;
  }
  return results;
}

void profile_extractor::write(std::size_t list, std::string_view tag,
                              std::vector<site_result>& results) {
  const std::span<site_spec> sites = m_lists[list];
  for (std::size_t s = 0; s < sites.size(); ++s) {
    location_spec& at = sites[s].location;
    dms_to_minutes(at.mlat, at.lat);
    dms_to_minutes(at.mlon, at.lon);
    const site_result& r = results[s];
    // Thrown at the site's place in the list, after the files of the sites before it have been
    // written.
    if (r.code != 0) throw Error::coded_exit(r.code, r.message);
    const std::string path = m_base + tpd_file_name(tag, at);
    // A profile that is not all numbers is never written: a later run would
    // take the file as extracted.
    const site_profile& profile = r.profile;
    // z_asl needs no check of its own, because a height that is not finite stays so in z_agl after
    // the subtraction.
    for (const std::vector<float>* column : {&profile.z_agl, &profile.u, &profile.v, &profile.w,
                                             &profile.p, &profile.tke, &profile.ted})
      for (const float value : *column)
        if (!std::isfinite(value))
          throw Error::coded_exit(
              kProfileNotFinite,
              fmt::format("file read error!! the solver's results around the site hold a value "
                          "that is not a number [{}]",
                          path));
    write_site_profile_file(path, profile);
  }
}

void profile_extractor::extract(std::size_t list, float wind_direction) {
  const std::string tag = direction_tag(wind_direction);
  auto& ahead = m_ahead[list];
  // The key is the tag text, so directions that format to the same tag share their samples.
  if (const auto found = ahead.find(tag); found != ahead.end()) {
    std::vector<site_result> results = std::move(found->second);
    // The entry and its share of the budget are given up before write, which may throw. Extracting
    // the same direction again reads the files anew.
    ahead.erase(found);
    m_ahead_values -= profile_values(results);
    write(list, tag, results);
    return;
  }
  // Also the lists after this one that have no samples of the direction yet;
  // their samples are kept as far as the budget holds them.
  std::vector<std::size_t> lists{list};
  for (std::size_t l = list + 1; l < m_lists.size(); ++l)
    if (!m_ahead[l].contains(tag)) lists.push_back(l);
  std::vector<std::vector<site_result>> results = sample(tag, wind_direction, lists);
  for (std::size_t a = 1; a < lists.size(); ++a) {
    const int64_t values = profile_values(results[a]);
    // Skips only this list, as a smaller one after it may still fit. A list left out reads the
    // files itself later.
    if (m_ahead_values + values > kAheadBudget) continue;
    m_ahead_values += values;
    m_ahead[lists[a]].emplace(tag, std::move(results[a]));
  }
  // Comes after the samples are stored, so a failure in this list does not lose those of the later
  // ones.
  write(list, tag, results[0]);
}

void extract_site_profiles(std::string_view folder, std::string_view prefix,
                           std::span<site_spec> sites, float wind_direction,
                           const location_spec& centre) {
  // With a single list nothing is sampled ahead.
  profile_extractor(folder, prefix, centre, {sites}).extract(0, wind_direction);
}

}  // namespace tg::ctpd
