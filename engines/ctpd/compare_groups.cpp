/*
 * Builds the tables that tie the keys of four namelist groups to the fields of caller-owned
 * structs. Each public function names one group, adds its keys and returns the table; nothing is
 * read or parsed here. Array and site elements are bound through accessors that turn a one-based
 * subscript into the address of an element. The array lengths are taken while the table is built,
 * so the vectors must have their size beforehand, and the struct must outlive the table.
 */
#include "ctpd/compare_groups.h"

#include <span>

namespace tg::ctpd {

namespace {

// The components of a site record, in `count` records of `sites`.
void add_site_components(GroupSpec& g, const std::string& key, std::span<site_spec> sites) {
  const std::size_t n = sites.size();
  // Turns a pointer to member into an accessor: i = 1 gives the field of sites[0]. The span is
  // captured by value because the parameter ends with this call; the records themselves are not
  // copied.
  auto field = [sites](auto member) {
    return [sites, member](std::size_t i) { return FreeTarget(&(sites[i - 1].*member)); };
  };
  // The same one level deeper, since a pointer to member of site_spec cannot name a field inside
  // its location.
  auto location = [sites](auto member) {
    return [sites, member](std::size_t i) { return FreeTarget(&(sites[i - 1].location.*member)); };
  };
  g.add_component(key, "LABEL", n, field(&site_spec::label))
      .add_component(key, "LOCATION%TYPE", n, location(&location_spec::type))
      .add_component_array(key, "LOCATION%LON", n, 3,
                           [sites](std::size_t i, std::size_t j) {
                             // Both subscripts count from one: element 3 of record 2 is
                             // sites[1].location.lon[2].
                             return FreeTarget(&sites[i - 1].location.lon[j - 1]);
                           })
      .add_component_array(key, "LOCATION%LAT", n, 3,
                           [sites](std::size_t i, std::size_t j) {
                             return FreeTarget(&sites[i - 1].location.lat[j - 1]);
                           })
      .add_component(key, "LOCATION%MLON", n, location(&location_spec::mlon))
      .add_component(key, "LOCATION%MLAT", n, location(&location_spec::mlat))
      .add_component(key, "LOCATION%XQ", n, location(&location_spec::xq))
      .add_component(key, "LOCATION%YQ", n, location(&location_spec::yq))
      .add_component(key, "USE_HEIGHT_IN_POW_FILE", n, field(&site_spec::use_height_in_pow_file))
      .add_component(key, "HEIGHT", n, field(&site_spec::height))
      .add_component(key, "NEST_GRID_MODE", n, field(&site_spec::nest_grid_mode))
      .add_component(key, "TYPE_OF_HEIGHT", n, field(&site_spec::type_of_height))
      .add_component(key, "POW_FILE", n, field(&site_spec::pow_file));
  // These subscripts run from 0 to 16 and are part of the component's name, so j is used
  // unshifted: WD(0)%A is wd[0].a.
  for (std::size_t j = 0; j < 17; ++j) {
    const std::string wd = "WD(" + std::to_string(j) + ")%";
    auto param = [sites, j](float wd_params::*m) {
      return [sites, j, m](std::size_t i) { return FreeTarget(&(sites[i - 1].wd[j].*m)); };
    };
    g.add_component(key, wd + "A", n, param(&wd_params::a))
        .add_component(key, wd + "K", n, param(&wd_params::k))
        .add_component(key, wd + "P", n, param(&wd_params::p));
  }
}

// An array key of texts or reals, elements 1..v.size().
template <class T>
void add_vector(GroupSpec& g, const std::string& key, std::vector<T>& v) {
  // The length is fixed now, but the address is looked up in v at each call, so v may move its
  // storage later but must not shrink.
  g.add_array(key, v.size(), [&v](std::size_t i) { return FreeTarget(&v[i - 1]); });
}

}  // namespace

GroupSpec general_group_spec(compare_general& g) {
  GroupSpec s("NML_GENERAL");
  s.add("EXTRACT_HEIGHT_REF", g.EXTRACT_HEIGHT_REF)
      .add("EXTRACT_HEIGHT_PRED", g.EXTRACT_HEIGHT_PRED)
      .add("IS_DF_REF", g.IS_DF_REF)
      .add("IS_DF_PRED", g.IS_DF_PRED)
      .add("COL_Z_AGL", g.COL_Z_AGL)
      .add("COL_U", g.COL_U)
      .add("COL_V", g.COL_V)
      .add("COL_K", g.COL_K)
      .add("EXTRACT_REF_FILE_HEADER", g.EXTRACT_REF_FILE_HEADER)
      .add("EXTRACT_PRED_FILE_HEADER", g.EXTRACT_PRED_FILE_HEADER)
      .add("PROGRESS_FILE_HEADER", g.PROGRESS_FILE_HEADER)
      .add("OUTPUT_FILE_HEADER", g.OUTPUT_FILE_HEADER)
      .add("OBSERVATION_TIME", g.OBSERVATION_TIME)
      .add("EVALUATION_TIME", g.EVALUATION_TIME)
      .add("I_B", g.I_B)
      .add("JUDGE_FLAG", g.JUDGE_FLAG)
      .add("COMPARE_DATA_TYPE", g.COMPARE_DATA_TYPE)
      .add("DESCRIPTION", g.DESCRIPTION)
      .add("OUTPUT_FOLDER", g.OUTPUT_FOLDER)
      .add("IS_PAUSE", g.IS_PAUSE);
  return s;
}

GroupSpec tpd_files_group_spec(tpd_files& f) {
  GroupSpec s("NML_TPDFILES");
  s.add("DIR_NUM", f.DIR_NUM).add("DIR_REF_NUM", f.DIR_REF_NUM).add("DIR_PRED_NUM", f.DIR_PRED_NUM);
  // The length comes from the vector, not from DIR_NUM, which is a key of this same group.
  add_vector(s, "TPD_REF_FILE", f.TPD_REF_FILE);
  add_vector(s, "TPD_PRED_FILE", f.TPD_PRED_FILE);
  return s;
}

GroupSpec tcore_sites_group_spec(tcore_sites& t) {
  GroupSpec s("NML_TCORESITES");
  s.add("BASIC_FOLDER", t.BASIC_FOLDER).add("N_SITE", t.N_SITE);
  // The single reference site is passed as a span of one record, so both site keys share one
  // component list.
  add_site_components(s, "REFERENCE_SITE", std::span<site_spec>(&t.REFERENCE_SITE, 1));
  // The accessors keep a span over these elements; a later resize that reallocates would leave
  // them pointing at freed storage.
  add_site_components(s, "PREDICTION_SITE", t.PREDICTION_SITE);
  return s;
}

GroupSpec case_file_group_spec(case_file& c) {
  GroupSpec s("NML_CASEFILE");
  s.add("PROJECT_NAME", c.PROJECT_NAME)
      .add("BASIC_H_FILE", c.BASIC_H_FILE)
      .add("DETAILED_H_FILE", c.DETAILED_H_FILE)
      .add("BASIC_Z0_FILE", c.BASIC_Z0_FILE)
      .add("DETAILED_Z0_FILE", c.DETAILED_Z0_FILE)
      .add_array("CENT_LON", 3, [&c](std::size_t i) { return FreeTarget(&c.CENT_LON[i - 1]); })
      .add_array("CENT_LAT", 3, [&c](std::size_t i) { return FreeTarget(&c.CENT_LAT[i - 1]); })
      .add("WE_LENGTH", c.WE_LENGTH)
      .add("NS_LENGTH", c.NS_LENGTH)
      .add("WD_TYPE", c.WD_TYPE)
      .add("N_WIND_DIRECTION", c.N_WIND_DIRECTION);
  // With 16 angles to hold, the vector must already have 16 elements here; N_WIND_DIRECTION does
  // not size it.
  add_vector(s, "WIND_DIRECTION_ANGLE", c.WIND_DIRECTION_ANGLE);
  s.add("MIN_DXY", c.MIN_DXY)
      .add("MAX_DXY", c.MAX_DXY)
      .add("MIN_DXY_RAD", c.MIN_DXY_RAD)
      .add("MESH_HRATIO", c.MESH_HRATIO)
      .add("MIN_DZ", c.MIN_DZ)
      .add("MESH_VRATIO", c.MESH_VRATIO)
      .add("FLAT_ROUGHNESS", c.FLAT_ROUGHNESS)
      .add("XYCONF", c.XYCONF);
  return s;
}

}  // namespace tg::ctpd
