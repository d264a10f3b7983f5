// The document of the map windows: the best-track map of a case (kind 1),
// its zone map (kind 2), and the map beside the design-site view (kind 10),
// whose dialog supplies the content. It holds no file of its own and saves
// nothing.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/case_maps.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/docview/ResultDocument.h"

namespace tg::gui {
class UiService;
}

namespace tg::views {

inline constexpr int kBestTrackMapKind = 1;
inline constexpr int kZoneMapKind = 2;
inline constexpr int kDesignSiteMapKind = 10;

// What a map document takes from the program around it.
struct MapSources {
  tg::gui::UiService* ui = nullptr;
  // The application's coastline in degrees; null or empty: none.
  std::function<const tg::gui::MapLayer*()> coastline;
  // The remembered typhoon-database folder, used when the case's own is missing.
  std::function<std::string()> typhoonDbFolder;
  // One line for the output pane.
  std::function<void(const QString&)> output;
};

class CMapDoc : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  // The map of kind `kind` of the case `caseName` of `project` (null: none).
  CMapDoc(int kind, tg::gui::ProjectData* project, QString caseName, MapSources sources);

  // Kind 1: the selected typhoons' tracks and the coastline round the base
  // site; kind 2: the case's zone-record file (false, after the reader's
  // message, when it cannot be read); kind 10: the case only. False without
  // a project or when the project has no such case.
  bool OnNewDocument() override;

  // 0 best-track map, 1 zone map.
  int mapMode() const { return m_mapMode; }
  const tg::gui::CaseData& caseData() const { return m_case; }
  const tg::gui::MapLayer& coastline() const { return m_coastline; }
  const std::vector<tg::gui::TrackRecord>& tracks() const { return m_tracks; }
  const tg::gui::ZoneMapData& zoneData() const { return m_zone; }
  const MapSources& sources() const { return m_sources; }
  // Writes one line to the output pane, when there is one.
  void Output(const QString& text) const;

  // The content of a kind-10 map, given by the design-site dialog.
  void SetCase(tg::gui::CaseData c) { m_case = std::move(c); }
  void SetMapMode(int mode) { m_mapMode = mode; }
  void SetZoneData(tg::gui::ZoneMapData data) { m_zone = std::move(data); }

 private:
  void LoadTracks(const std::string& caseFolder);
  void LoadCoastline();

  tg::gui::ProjectData* m_project = nullptr;
  QString m_caseName;
  MapSources m_sources;
  int m_mapMode = 0;
  tg::gui::CaseData m_case;
  tg::gui::MapLayer m_coastline;
  std::vector<tg::gui::TrackRecord> m_tracks;
  tg::gui::ZoneMapData m_zone;
};

}  // namespace tg::views
