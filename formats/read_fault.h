// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a reader of the two files returns: the value it read, or a fault with its kind and line.
// Each surface turns the kind into its own words (the load's "NICHT GELADEN", the plan's
// sentences).
#include <utility>
#include <variant>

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

// A value of T or a fault, used like an optional: true when it holds the value.
template <class T, class Fault = ReadFault>
class Read {
 public:
  Read(T value) : held_(std::move(value)) {}      // NOLINT: a value converts implicitly
  Read(Fault fault) : held_(std::move(fault)) {}  // NOLINT: so does a fault

  explicit operator bool() const { return held_.index() == 0; }
  T& operator*() { return std::get<0>(held_); }
  const T& operator*() const { return std::get<0>(held_); }
  T* operator->() { return &std::get<0>(held_); }
  const T* operator->() const { return &std::get<0>(held_); }
  const Fault& fault() const { return std::get<1>(held_); }

  bool operator==(const Read&) const = default;
  bool operator==(const T& value) const { return held_.index() == 0 && **this == value; }

 private:
  std::variant<T, Fault> held_;
};

}  // namespace varn::formats
