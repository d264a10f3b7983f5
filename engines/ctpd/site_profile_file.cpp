/*
 * Builds the name and text of a site profile and puts the file in place. The text is formatted in
 * memory from the eight columns, then handed to a temporary file that replaces the target. Both
 * name overloads end in the one taking position text, so their spelling cannot diverge.
 */
#include "ctpd/site_profile_file.h"

#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/text.h"
#include "ctpd/name_texts.h"

namespace tg::ctpd {

// Existing values are discarded, not kept: every column restarts at zero.
void site_profile::resize(std::size_t levels) {
  for (std::vector<float>* column : {&z_agl, &u, &v, &w, &p, &tke, &ted, &z_asl})
    column->assign(levels, 0.0f);
}

std::string tpd_file_name(std::string_view tag, const location_spec& location) {
  return tpd_file_name(tag, format_latlon_dms(location.lat, location.lon));
}

std::string tpd_file_name(std::string_view tag, std::string_view position) {
  std::string name;
  name.reserve(6 + tag.size() + 1 + position.size() + 4);
  name += "sites-";
  name += tag;
  name += '-';
  name += position;
  name += ".tpd";
  return name;
}

std::string solver_folder_text(std::string_view folder) { return to_slash(trim_right(folder)); }

std::string format_site_profile(const site_profile& profile) {
  // The count comes from z_asl alone, so the other seven columns must be at least as long.
  const std::size_t n = profile.levels();
  std::string text = (FreeLine() << static_cast<int32_t>(n)).str();
  text += '\n';
  text += kProfileColumns;
  text += '\n';
  // A row is 8 values of 16 characters plus the line end, 129 in all.
  text.reserve(text.size() + n * 129);
  for (std::size_t k = 0; k < n; ++k) {
    for (const std::vector<float>* column :
         {&profile.z_agl, &profile.u, &profile.v, &profile.w, &profile.p, &profile.tke,
          &profile.ted, &profile.z_asl})
      append_e(text, static_cast<double>((*column)[k]), 16, 8);
    text += '\n';
  }
  return text;
}

void write_site_profile_file(const std::string& path, const site_profile& profile) {
  // The engines' one result writer: "<path>.partial", renamed over the file
  // once it is whole; the temporary file goes again on any failure.
  ResultFiles::File file(path, path);
  try {
    file.write(format_site_profile(profile));
    file.replace_target();
  } catch (...) {
    // Discards the temporary file before the error travels on to the caller.
    file.discard();
    throw;
  }
}

}  // namespace tg::ctpd
