/*
 * Builds in memory the case that the control-file tests write out, and prepares the hand-made
 * texts they compare the result with. Both functions take the track folder from the caller, so the
 * path in the case and the path in the expected text agree.
 */
#include "gui/foundation/core/chain/tests/sample_chain_case.h"

#include <regex>

#include "common/testkit/testkit.h"

namespace tg::gui::testing {

CaseData SampleChainCase(const std::string& caseFolder, const std::string& trackFolder) {
  CaseData c;
  c.CaseName = "case";
  c.Description = "SAMPLE_SITE";
  c.BaseSite.LatDeg = 35;
  c.BaseSite.LatMin = 39;
  c.BaseSite.LatSec = 29.1572;
  c.BaseSite.LonDeg = 139;
  c.BaseSite.LonMin = 44;
  c.BaseSite.LonSec = 28.8869;
  // Comes after the degree, minute and second members, because it works from them.
  DeriveBasePoint(c.BaseSite);
  c.Height = 10.0;
  c.Z0 = 0.05;
  c.sigma_speed = 2.6;
  c.sigma_ratio = 0.1;
  SetGenerationOptions(c, true, true);
  c.TyphoonDb.RDSCt_Path = trackFolder;
  struct Site {
    const char* name;
    double height;
    int ratioType;
    const char* ratioFile;
  };
  for (const Site& s : {Site{"SiteA", 10.0, 0, "SiteA_ratio.txt"},
                        Site{"SiteB", 20.0, 1, "SiteB.tpk"}, Site{"SiteC", 15.0, -1, ""}}) {
    DesignSite d;
    d.SiteName = s.name;
    d.Height = s.height;
    d.roughness_file = caseFolder + s.name + "_roughness.txt";
    d.ratio_file_type = s.ratioType;
    // An empty name stays empty instead of becoming the bare folder path, so SiteC counts as
    // having no ratio file.
    d.ratio_file = *s.ratioFile ? caseFolder + s.ratioFile : std::string();
    c.Sites.push_back(d);
  }
  return c;
}

std::string SampleControlText(const std::string& name, const std::string& trackFolder) {
  std::string text = tg::testing::read_file(tg::testing::source_path(
      "gui/foundation/core/chain/tests/data/sample_case_controls/" + name));
  for (char& ch : text)
    if (ch == '\\') ch = '/';
  // A text without this key comes back unchanged.
  return std::regex_replace(text, std::regex("RDSCtPath = '[^']*'"),
                            "RDSCtPath = '" + trackFolder + "'");
}

}  // namespace tg::gui::testing
