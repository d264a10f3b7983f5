// Keyword readers: single values out of namelist-style text files, one key at
// a time, without reading a whole group; and the two readers of the "&DATA"
// block layout.
//
// A keyword reader is given an open text file, the group name and the key. It
// finds the first line whose first word begins with "&" and the group name
// (exact, case matters; a longer word such as the name followed by a digit
// opens the group too), then the first later line whose text before its first
// "=" is the key (exact, case matters, surrounding blanks ignored). A line
// beginning with "/" ends the group. The text after the "=" is a free-format
// value list (common/free_format.h): values that it does not reach keep what
// they held. Key lines are seen only to their first 256 characters (16384 for
// read_nml_key_int_array). The readers never stop the program, and always
// leave the file rewound.
//
// The file is the text kit's LineReader (decoded, read whole), whose rewind
// cannot fail: status 1 is kept in the table for callers but never set.
// Status: 0 found and read (also when the list held fewer values), 1 the file
// could not be rewound, 2 no line opens the group, 3 the group holds no such
// key, 4 the value text does not parse as the asked type.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace tg::ctpd {

using tg::LineReader;

inline constexpr std::size_t kKeyLineWidth = 256;
// The first word of a line as a free-format read of one text takes it:
// leading blanks skipped, ended by a blank, comma or slash; a quoted word runs
// to its closing quote (a doubled quote is one quote) and loses its quotes.
// False for a blank line and for one that opens with a comma or slash.
bool first_word(std::string_view line, std::string& word);

inline constexpr std::size_t kWideKeyLineWidth = 16384;

void read_nml_key_int(LineReader& file, std::string_view group, std::string_view key,
                      int32_t& value, int32_t& status);
void read_nml_key_real(LineReader& file, std::string_view group, std::string_view key, float& value,
                       int32_t& status);
// The text is cut or blank-padded to `length` characters when the key gives
// one; quoted texts may hold blanks, an unquoted one ends at a blank, comma or
// slash.
void read_nml_key_char(LineReader& file, std::string_view group, std::string_view key,
                       std::string& value, std::size_t length, int32_t& status);
// .true., T, true, .FALSE., f ...: a point, then T or F in either case.
void read_nml_key_logical(LineReader& file, std::string_view group, std::string_view key,
                          bool& value, int32_t& status);
// As many values as the array has elements.
void read_nml_key_real_array(LineReader& file, std::string_view group, std::string_view key,
                             std::span<float> values, int32_t& status);
// As many values as the array has elements; key lines up to 16384 characters.
void read_nml_key_int_array(LineReader& file, std::string_view group, std::string_view key,
                            std::span<int32_t> values, int32_t& status);
// n integers (at most the array's size) into values(1..n), echoing to
// `console`: "&" and the group name for every line read during the group
// search, then the key line and the value text. A "/" line does not end the
// group here: only the end of the file does.
void read_nml_key_int_array_echo(LineReader& file, std::string_view group, std::string_view key,
                                 int32_t n, std::span<int32_t> values, int32_t& status,
                                 std::ostream& console);

// Reads block `block` (1-based) of the "&DATA" layout of the named file:
// after the "&DATA" line (column 1, case matters) each block is 3 lines, a
// line of ncol weights w (percent), and nrow lines "height value(1..ncol)".
// heights(1) = 0 and heights(i+1) the height of row i; values(k, i) (k
// fastest) is the row's value k / 1000 x w(k) / 100. The vectors are grown to
// nrow + 1 and ncol x nrow when shorter. Status 0 after the read (also when
// the file ends inside the block: what follows keeps its values), 1 the file
// cannot be opened, 2 no "&DATA" line, 3 a line of the block does not parse
// (too few values included).
void read_data_block(const std::string& path, int32_t block, int32_t ncol, int32_t nrow,
                     std::vector<float>& heights, std::vector<float>& values, int32_t& status);

// Positions the file on the line after its first line that reads "&DATA"
// (trailing blanks ignored, leading ones count, case matters; lines seen to
// 256 characters). Reaching the end of the file first throws a fatal
// tg::Error (exit code 255) naming the file.
void skip_to_data_marker(LineReader& file);

}  // namespace tg::ctpd
