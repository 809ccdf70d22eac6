// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a reader of the two files returns: the value it read, or a fault with its kind and line.
// Each surface turns the kind into its own words (the load's "NICHT GELADEN", the plan's
// sentences).
#include <optional>
#include <utility>

namespace varn::formats {

struct ReadFault {
  enum class Kind {
    kNumberLine,    // the line is not five whole numbers in -32768..32767, or is missing
    kLongLine,      // the line is longer than kMaxLineBytes
    kCount,         // a participant count the file may not hold; `count` is it
    kColumn,        // a name column outside 1..80; `count` is it
    kMissingNames,  // the file ends after `count` of the `wanted` names
    kTooFew,        // `count` participants, fewer than a schedule needs
    kTooMany,       // `count` participants, more than the list holds
  };
  Kind kind = Kind::kNumberLine;
  int line = 0;  // 1-based line of the file at which the reader gave up
  int count = 0;
  int wanted = 0;

  bool operator==(const ReadFault&) const = default;
};

// A value of T or a fault, used like an optional: true when it holds the value. The program's
// one form for a value or why there is none: the readers, the stored results, the folder's lock,
// the headless script and varn-plan's steps all return it. (No variant:
// its visitation tables would be indirect calls, which the browser build must treat as waits.)
template <class T, class Fault = ReadFault>
class Read {
 public:
  Read(T value) : value_(std::move(value)) {}      // NOLINT: a value converts implicitly
  Read(Fault fault) : fault_(std::move(fault)) {}  // NOLINT: so does a fault

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Only when it holds no value.
  const Fault& fault() const { return fault_; }

  bool operator==(const Read&) const = default;
  bool operator==(const T& value) const { return value_ == value; }

 private:
  std::optional<T> value_;
  Fault fault_{};
};

}  // namespace varn::formats
