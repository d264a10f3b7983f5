// The files the GUI writes into a case folder for the engines of the typhoon
// chain: the station-history file of the case's base point and the control
// files of Gale2, Gale3, GaleGround, Gale5 and GaleWsr, and the readers that
// take back into a case what only these files carry.
//
// Every writer builds the whole text and stores it through the one file
// writer (UTF-8, LF); paths inside the case folder are written relative to it
// ("./ObsFileT/"), the track-file folder absolute. Every writer and reader
// returns false when its file cannot be written or opened; a caller that
// wants the reason passes an error slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"
#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::gui {

// The one station every case writes (kCaseStationId): its history file is
// named after it and every engine reads it as the case's base point.
inline constexpr const char* kCaseStationText = "101";

// Folders and files in a case folder, one spelling each (the engines find
// them without regard to case).
inline constexpr const char* kObsFolder = "ObsFileT/";
inline constexpr const char* kY2outFolder = "y2out/";
inline constexpr const char* kResultPart3Folder = "Result_Part3/";
inline constexpr const char* kStationFileName = "101";
inline constexpr const char* kGale2ControlName = "Gale2.tvi";
inline constexpr const char* kGale3ControlName = "Gale3.tvi";
inline constexpr const char* kGaleGroundControlName = "GaleGround.tvi";
inline constexpr const char* kGale5ControlName = "Gale5.tvi";
inline constexpr const char* kGaleWsrControlName = "GaleWsr.tvi";

// The site wind engine's input kind of a case, from its two generation flags
// (Use_ODM and is_Modify): 1 modified data (orthogonal decomposition with
// modification), 2 unmodified data (decomposition alone), 3 without the
// decomposition. Derived, never taken from the stored member, so that Gale5
// reads the files Gale3 writes.
int32_t InputFileTypeOf(const CaseSettings& c);

// The writers check the values their file carries with the case's own checks
// (model/case_checks.h: CheckCase and its parts) before anything is written.

// The ratio type of a site without a ratio file: Gale5 then applies no
// speed-up ratios. The writer gives every site whose ratio_file is empty
// this type, whatever the site holds, so that such a site runs.
inline constexpr int32_t kNoRatioFileType = -1;

// The station-history file (five lines): "101,<Description or 101>", the
// station name, two "rem" lines and "1951,01,01,<lat deg>,<lat min>,<lon
// deg>,<lon min>,<height>" from the base point's decimal position (degrees cut
// toward zero, minutes at four decimals) and the case height (m).
// A station_id other than 101 is refused (code 2).
bool WriteStationHistoryFile(const CaseSettings& c, const std::string& path, ErrorSlot error = nullptr);

// Gale2.tvi: the &General group (paths, station, the project's random-number
// settings) and &Part2_Parameters (search radius km, pressure limit hPa, the
// database period of the case's typhoon database). A station_id other than
// 101 is refused (code 2).
bool WriteGale2Control(const std::string& path, const CaseSettings& c, const ProjectData& p,
                       ErrorSlot error = nullptr);
// Gale3.tvi: &General without the track folder and &Part3_Parameters
// (simulation years, lower limits, the case's own period, Use_ODM, is_Modify;
// the other steps always on). A station_id other than 101 is refused.
bool WriteGale3Control(const std::string& path, const CaseSettings& c, const ProjectData& p,
                       ErrorSlot error = nullptr);

// Read back what only the control files carry; a key that is absent or empty
// leaves its member. Gale2.tvi: station_id, rsim, pc0 and the typhoon
// database's period (db_period_flag 1, anything else 0). Gale3.tvi: L,
// ds_min, dp_min, rm_min, cc_min, the case's period, the two generation flags
// (logical values as Gale3 reads them; other text reads as false, with a note
// in the case's LoadNotes); input_file_type follows
// them. Each file is read whole by the checked reader or refused, the case
// untouched, with a coded error naming the file and the line: a file that
// cannot be opened (code 1); an empty or cut file, a value that is not a
// number of its type or not finite (code 2), or one outside its range:
// rsim above 0 and at most 20000 km; Simu_year 1 to kMaxSimulationLength
// (the engines' kMaxSimulatedYears); ds_min, dp_min, rm_min and cc_min
// within Gale3's ranges (kDsMinLimits, kParameterMinLimits);
// db_period_begin after db_period_end (Gale2.tvi: when db_period_flag is 1,
// as Gale2 has it; Gale3.tvi always, as Gale3 counts the years).
bool ReadGale2Control(const std::string& path, CaseData& c, ErrorSlot error = nullptr);
bool ReadGale3Control(const std::string& path, CaseData& c, ErrorSlot error = nullptr);

// GaleGround.tvi: &General as in Gale2.tvi and &VGround_Parameters (the result
// folder, fitting from 1961, the base height oz and the case Z0, m). Refused
// (code 2): a station_id other than 101, a Z0 not finite, not above 0 or
// written as 0.0.
bool WriteGaleGroundControl(const std::string& path, const CaseSettings& c, const ProjectData& p,
                            ErrorSlot error = nullptr);

// Gale5.tvi: &General and &Part5_Parameters with one block per design site
// (height, displacement flag, the case's Z0 and sigmas, the roughness and
// ratio files relative to the case folder, the output file
// "<site>_result.txt"). Refused (code 2): a station_id other than 101, a bad
// Z0 (as above), more than 1000 sites, a site name that is empty, holds '/'
// or '\', is "." or "..", or repeats another ignoring ASCII case.
bool WriteGale5Control(const std::string& path, const ProjectData& p, const CaseSettings& c,
                       ErrorSlot error = nullptr);
// Reads Gale5.tvi into the case and its already loaded design sites. The
// file's sites are matched to the list's by label (the name of the site's
// output file "<label>_result.txt"), ignoring ASCII case: a design site
// takes the entry of its own label only; one the file does not hold keeps
// the list's values, and an entry of a label no longer in the list is left
// out. A matched site takes height, flag_hi (set only by 1), its z0 and the
// sigmas (the last matched site's stay), and its terrain (roughness file,
// ratio type, ratio file, the paths absolute against the case folder) as one
// whole from the file when the file names a roughness file, else keeps the
// list's terrain whole. Also input_file_type; Z0 when every matched site
// gives the same z0, with the first class of `table` holding exactly that
// Z0; Averaging_time_modification from the sigmas. Every disagreement of the
// list and the file, and every site that is in only one of them, is noted in
// `notes` ("<path>: design site '<label>': ... kept"). Read by the checked
// reader: refused whole, the case untouched and nothing noted, with a coded
// error naming the file and the line, when a value is not a number of its
// type or breaks Gale5's limits (input_file_type 1 to 3, n_site 0 to 1000,
// height above 0 and below 1000 m, z0 above 0 and below 100 m, sigma_speed
// 0 to below 100 m/s, sigma_ratio 0 to 1).
bool ReadGale5Control(const std::string& path, CaseData& c,
                      const std::vector<RoughnessClass>& table, ErrorSlot error = nullptr,
                      ReadNotes* notes = nullptr);

// The labels of the sites of a Gale5 file, in its order, from the names of
// their output files ("<label>_result.txt"); empty when the file cannot be
// read (the reason in `error`).
std::vector<std::string> ReadGale5SiteLabels(const std::string& path, ErrorSlot error = nullptr);

// GaleWsr.tvi: &CalucWSR_Parameters with the result folder "./", the database
// period in years, the recurrence period, the sigma_p flag, Euler's constant
// (ten decimals) and one block per site summary (component 1 the real-terrain
// values, component 2 the flat-terrain ones, of the Data_index_0 entry).
// More than 1000 summaries are refused (code 2): the engine holds no more.
// The text is read and checked by GaleWsr's own reader, checks and
// computation before it is written: what the engine would refuse (a sample
// size above 99999, a negative Sigma_N or u, a direction beyond one turn, a
// site without an estimate, a result that overflows its field, a return
// period without a finite reduced variate) is refused with the engine's
// error, and nothing is written.
bool WriteGaleWsrControl(const CalucWsrParameters& parameters, const std::string& path,
                         const std::vector<YmaxSummary>& summaries, ErrorSlot error = nullptr);

}  // namespace tg::gui
