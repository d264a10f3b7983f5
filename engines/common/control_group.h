// Reading a named group of key = value entries from an engine control file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/free_format.h"
#include "common/text.h"

namespace tg {

// Where the search for a group starts: from the start of the file, or
// forward from where the previous group read ended (never going back).
enum class GroupSearch { from_start, forward };

// A group's keys bound to the storage they fill. Keys and components are
// matched without regard to case.
class GroupSpec {
 public:
  explicit GroupSpec(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // A scalar key: KEY = value.
  GroupSpec& add(std::string key, int32_t& v);
  GroupSpec& add(std::string key, float& v);
  GroupSpec& add(std::string key, double& v);
  GroupSpec& add(std::string key, bool& v);
  GroupSpec& add(std::string key, std::string& v);

  // An array key with elements 1..count: KEY(i) = v, or KEY = v1, v2, ...
  // filling successive elements. `element(i)` (1-based) returns the target.
  GroupSpec& add_array(std::string key, std::size_t count,
                       std::function<FreeTarget(std::size_t)> element);
  // A component of an array of records: KEY(i)%COMP = v or KEY(i).COMP = v.
  // A field of a nested record is named "COMP(j)%FIELD"; the file may write
  // it with '.' or '%' and with blanks inside the parentheses.
  GroupSpec& add_component(std::string key, std::string component, std::size_t count,
                           std::function<FreeTarget(std::size_t)> element);
  // A component that is itself an array with elements 1..elements, in each of
  // `count` records (count 1 for a plain record written without an index):
  // KEY(i)%COMP = v1 v2 ... fills the elements of record i from the first,
  // KEY(i)%COMP(j) = v ... from element j; values never run on into the next
  // record. `element(i, j)` (both 1-based) returns the target.
  GroupSpec& add_component_array(std::string key, std::string component, std::size_t count,
                                 std::size_t elements,
                                 std::function<FreeTarget(std::size_t, std::size_t)> element);

  struct Entry {
    std::string key;        // upper case
    std::string component;  // upper case, empty for plain keys and arrays
    std::size_t count = 0;  // 0 for a scalar
    std::function<FreeTarget(std::size_t)> element;
    std::size_t elements = 0;  // elements of an array component, 0 otherwise
    std::function<FreeTarget(std::size_t, std::size_t)> array_element;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  template <class T>
  GroupSpec& add_scalar(std::string key, T& v);
  std::string name_;
  std::vector<Entry> entries_;
};

// Positive statuses of the group reader, passed on to the error stop.
inline constexpr int kGroupUnknownKey = 1;
inline constexpr int kGroupBadIndex = 2;
inline constexpr int kGroupBadValue = 3;
inline constexpr int kGroupBadSyntax = 4;

// Where and why a group did not read, for the message that names it.
struct GroupFailure {
  std::size_t line = 0;  // 1-based line of the entry or of the group's opening; 0: none
  std::string key;       // the key as the entry names it ("TU_SITE(1)%N"); empty when none
  std::string reason;    // what is wrong, e.g. "'500.0x' is not a number"
};

// Reads one group from `file`: 0 when read, -1 when the file ends before the
// group or its closing '/', a positive status for a malformed entry. With
// GroupSearch::forward the search starts at the reader's position and the
// position is left on the line after the closing '/'; from_start rewinds first.
// When the group does not read and `failure` is given, it receives the line,
// the key and the reason. A logical value written in no form of T or F (an
// optional '.', then T or F in any case) is read as false, and a read group
// prints one console line for it: "<file>, line <n>, key <KEY>: '<text>' is
// not a logical value (...): read as false" (the desktop side reads it alike).
int read_control_group(LineReader& file, const GroupSpec& group, GroupSearch mode,
                       GroupFailure* failure = nullptr);

// The detail of the error stop for a group that did not read:
// "<file>, line <n>, key <KEY>: <reason>", each part only when known.
std::string group_failure_detail(std::string_view file, const GroupFailure& failure);

}  // namespace tg
