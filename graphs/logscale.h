// Which scale numbers a logarithmic axis writes. Its ticks stand at equal steps of value, so on
// the axis they crowd towards the top and leave the lower decades bare: the numbers are chosen
// so that every power of ten the axis spans is written and no number is written over another.
#pragma once

#include <span>
#include <vector>

/// @brief One scale number of a logarithmic axis: its value in display units and the y
/// (pixels, downwards) of its middle.
struct LogScaleNumber {
    double Value = 0;
    double Y = 0;
    bool Decade = false;  // a power of ten: it has no tick of the axis' own and gets one
};

/// The scale numbers of a logarithmic axis whose decadic logarithms (of display values) run
/// from `logMin` at y `bottom` to `logMax` at `bottom` - `height`, each written `textHeight`
/// high and centred on its y. First every power of ten from `logMin` to `logMax`, from the
/// highest down; then the axis' ends, the last and the first of `tickValues` (display
/// values, rising); then the other tick values from the top down. A number is taken only when
/// it leaves every number taken before it clear, so none is written over another. Returned
/// from the top down; empty when the axis has no range (`logMax` not above `logMin`).
std::vector<LogScaleNumber> LogScaleNumbers(std::span<const double> tickValues, double logMin, double logMax,
                                            double bottom, double height, double textHeight);
