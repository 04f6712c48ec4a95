// Mean and error of the replicates of one observed-data row.
#pragma once

#include <QtGlobal>

#include <optional>
#include <span>

/// @brief The mean of a row's replicates and its S.D. or S.E.
struct MeanError {
    double Mean = 0;
    double Error = 0;
};

/// Mean of `values`; the error is 0 for one or two values, else the sample standard
/// deviation (divisor n - 1), or with `errorType` 1 the standard error S.D. / sqrt(n).
/// The sums are scaled, so replicates of any finite size give their mean and error without
/// overflow or underflow on the way. Empty when there is no value.
std::optional<MeanError> ComputeMeanError(std::span<const double> values, qint16 errorType);
