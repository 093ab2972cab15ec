/*
 * Reads the system's local time and parses dates, with ParseDate checking the day against
 * DaysInMonth so that only days the calendar has are accepted.
 */
#include "platform/device/clock.h"

#include <ctime>

namespace pp {

LocalDateTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1..12, since it indexes the table; ParseDate tests that first. February has
  // 28 days in 1900 and 29 in 2000.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ParseDate(std::string_view text, LocalDateTime& out) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](size_t from, size_t count, int& value) {
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int year, month, day;
  if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day)) return false;
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    return false;
  }
  out = {year, month, day, 12, 0, 0};
  return true;
}

}  // namespace pp
