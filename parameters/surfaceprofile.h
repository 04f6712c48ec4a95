#pragma once
// The time profile of the skin surface concentration without a window: a table of ratios of
// Cs to its base value, one per interval of 1 to 240 minutes, over the longest application.

#include "modelstate.h"

#include <QString>

#include <optional>
#include <vector>

/// The intervals a profile table can have, in minutes, by interval index 0..5.
inline constexpr double kProfileIntervals[] = {1, 10, 30, 60, 120, 240};
inline constexpr int kProfileIntervalCount = 6;

/// The interval of index `index` in minutes; the nearest index's when out of range.
double ProfileInterval(int index);

/// Rows of a table of `interval` minutes over the longest application `longestApplication`
/// (in schedule time unit `timeUnit`, 0 h or 1 min): the application in minutes over the
/// interval, rounded to the nearest whole number (halves to the even one), at least 1. Empty
/// when that does not fit a 16-bit count or the interval is not a positive number.
std::optional<qint16> ProfileRowCount(double longestApplication, int timeUnit, double interval);

/// Lengthens the stored table of `skin` to the longest application: the rows it lacks take
/// the ratio of its last row (1 when it has none). A table is never shortened, and one that
/// would outgrow a 16-bit count is left as it is. The ratios are then sized to count + 1.
void LengthenProfile(SkinParamsRecord& skin, double longestApplication, int timeUnit);

/// The ratios of a table of `rows` rows of `interval` minutes taken from `ratios`, a table of
/// `fromInterval` minutes (its real rows only): each row takes the ratio in force when it
/// starts, and a row past the end of `ratios` its last ratio (1 when it has none).
std::vector<double> RegridProfile(const std::vector<double>& ratios, double fromInterval, double interval, int rows);

/// 1 when some ratio differs from 1, else 0.
qint16 ProfileVaries(const std::vector<double>& ratios);

/// The time range of row `row` (1-based) of a table of `interval` minutes: "0 - 30".
QString ProfileRowCaption(int row, double interval, QChar decimalSeparator);
