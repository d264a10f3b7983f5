/*
 * Loads what a map window shows, depending on the kind of map. OnNewDocument copies the case out
 * of the project first, because the track and coastline loaders take the base site and search
 * settings from that copy. Remarks gathered on the way go line by line to the output pane and do
 * not stop the load.
 */
#include "gui/talvengale/views/map/CMapDoc.h"

#include <optional>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/project/case_folders.h"

namespace tg::views {

namespace {

constexpr const char* kZoneRecordFile = "#SiteData/view-map.dat";

}  // namespace

CMapDoc::CMapDoc(int kind, tg::gui::ProjectData* project, QString caseName, MapSources sources)
    : ResultDocument(kind),
      m_project(project),
      m_caseName(std::move(caseName)),
      m_sources(std::move(sources)) {}

void CMapDoc::Output(const QString& text) const {
  if (m_sources.output) m_sources.output(text);
}

bool CMapDoc::OnNewDocument() {
  if (!m_project) return false;
  const tg::gui::CaseData* found = tg::gui::FindCase(*m_project, m_caseName.toStdString());
  if (!found) return false;
  m_case = *found;
  const std::string caseFolder =
      tg::gui::JoinCaseFolder(&m_case, tg::gui::GetTyphoonCaseRoot(m_project));

  // The optional holds the wait cursor until the function returns, on the failing paths too.
  std::optional<tg::gui::WaitCursor> wait;
  if (m_sources.ui && kind() != kDesignSiteMapKind) wait.emplace(*m_sources.ui);
  if (kind() == kBestTrackMapKind) {
    m_mapMode = 0;
    LoadTracks(caseFolder);
    LoadCoastline();
  } else if (kind() == kZoneMapKind) {
    m_mapMode = 1;
    // Starts from an empty map, so records of an earlier load cannot remain.
    m_zone = tg::gui::ZoneMapData{};
    tg::gui::ReadNotes notes;
    const std::string path = caseFolder + kZoneRecordFile;
    if (!tg::gui::ReadZoneRecordFile(path, m_zone, m_sources.ui, &notes)) return false;
    // The sites the map leaves out, and a map made for another place.
    for (std::string& line : tg::gui::ZoneMapNotes(path, m_zone, m_case))
      notes.push_back(std::move(line));
    for (const auto& note : notes) Output(QString::fromStdString(note));
  }
  return true;
}

void CMapDoc::LoadTracks(const std::string& caseFolder) {
  tg::gui::ReadNotes notes;
  // Without a callback the fallback folder is simply empty.
  const std::string fallback = m_sources.typhoonDbFolder ? m_sources.typhoonDbFolder() : "";
  m_tracks = tg::gui::LoadCaseTracks(caseFolder, m_case.TyphoonDb.Typhoon_DB_Path, fallback,
                                     m_case.BaseSite.Latitude, m_case.BaseSite.Longitude,
                                     m_case.rsim, &notes);
  for (const auto& note : notes) Output(QString::fromStdString(note));
}

void CMapDoc::LoadCoastline() {
  const tg::gui::MapLayer* source = m_sources.coastline ? m_sources.coastline() : nullptr;
  // A missing coastline is not a failure: the layer is emptied, a line is written and the document
  // still opens.
  if (!source || source->polylines.empty()) {
    m_coastline = tg::gui::MapLayer{};
    Output(tr("No coastline: the map shows twice the search radius round the base site."));
    return;
  }
  // The application's layer stays in degrees; its projection round this case's base site goes into
  // the document's own copy.
  tg::gui::ProjectLayerToLocalXY(*source, m_coastline, tg::gui::kMapEllipsoid,
                                 m_case.BaseSite.Latitude, m_case.BaseSite.Longitude);
}

}  // namespace tg::views
