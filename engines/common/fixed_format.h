// Fixed-width fields of the engines' result files. A value too wide for its
// field is written as asterisks filling the field. These are the reference
// writers; fixed_fields.h writes the same bytes straight into row buffers
// for the layouts of long tables.
#pragma once

#include <cstdint>
#include <string>

namespace tg {

// Iw: right-aligned integer.
std::string fmt_i(int64_t value, int width);
// Iw.m: at least m digits, zero-padded.
std::string fmt_i(int64_t value, int width, int min_digits);
// Fw.d, and printf "%w.df": right-aligned, d decimals. A value in (-1, 1) that
// is one column too wide drops its leading zero ("-.50" in F4.2), as the
// Fortran rule does; every reader of the system accepts that form.
std::string fmt_f(double value, int width, int decimals);
// Ew.d: "0." then d digits, "E", sign, two exponent digits (0.123456789E+03);
// a negative value drops the leading zero when the field has no room for it
// (-.123456789E+03 in E15.9). A three-digit exponent drops the "E".
std::string fmt_e(double value, int width, int decimals);
inline std::string fmt_e15_9(double value) { return fmt_e(value, 15, 9); }

// The same, appended to an output buffer (for hot writers).
void append_i(std::string& out, int64_t value, int width);
void append_f(std::string& out, double value, int width, int decimals);
void append_e(std::string& out, double value, int width, int decimals);

}  // namespace tg
