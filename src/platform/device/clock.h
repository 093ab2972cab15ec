#pragma once
// The device's local date and time, through an injectable clock.
#include <string_view>

namespace pp {

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;
  constexpr bool operator==(const LocalDateTime&) const = default;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The system's local time.
class SystemClock : public IClock {
 public:
  LocalDateTime Now() const override;
};

// Always the given date at 12:00:00, so runs that pin the date are reproducible to the second.
class FixedDateClock : public IClock {
 public:
  FixedDateClock(int year, int month, int day) : now_{year, month, day, 12, 0, 0} {}
  LocalDateTime Now() const override { return now_; }

 private:
  LocalDateTime now_;
};

// Parses "YYYY-MM-DD" (four-digit year 0001..9999, a month and a day that exist in that year)
// into the date fields of `out`; the time fields are set to 12:00:00. False leaves `out` alone.
bool ParseDate(std::string_view text, LocalDateTime& out);

int DaysInMonth(int year, int month);

}  // namespace pp
