// The closest-approach list y2out<sid> as GaleGround reads it: a header line,
// then one typhoon a line, of which only the identifier (first field) counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tg::galeground {

struct ListedTyphoon {
  std::string yyid;      // identifier text, at most 4 characters, no blanks
  int32_t id = 0;        // the identifier as a number (two digits year, two number)
  int32_t yy = 0;        // two-digit year, id div 100
  int32_t year = 0;      // full year: 20yy below 51, else 19yy
  std::size_t line = 0;  // line of the list it stands on
};

int32_t full_year(int32_t yy);

// Reads the list. A missing list (or a folder) is error stop 1. Error stop 2
// names the list and the line for: a list without even its header line, a
// first line that is not the "yyid,..." header, a row that does not hold the
// 16 fields of a closest-approach record, an identifier that is not four
// digits, and a typhoon whose year lies before the previous row's. A list
// with its header and no typhoon is error stop -1 ("ERROR lines<=0 in the
// typhoon list: no typhoon selected in <list>"). Blank lines are skipped. A
// record with dp 0 and rm 0 is taken, after a console warning naming the list
// and the line.
std::vector<ListedTyphoon> read_typhoon_list(const std::string& path);

}  // namespace tg::galeground
