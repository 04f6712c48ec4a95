// Cumulative area under observed blood concentrations (the work of dllPKAUC).
#pragma once

#include <filesystem>
#include <vector>

namespace pmsd {

/// Area from time 0 to every t(i) [(mcg/mL)*h]: the triangle from the origin to the first
/// point plus log trapezoids over falling segments and linear ones elsewhere. Empty when the
/// data cannot be analysed: a value that is not finite, a negative concentration, a first time
/// before 0 or a time before the one preceding it, or an area that would not be finite.
std::vector<double> computeCumulativeAuc(const std::vector<double>& t, const std::vector<double>& c);

/// Reads "pkauc.txt" in `folder` and appends one AUC line per point, with every digit the
/// value needs (intervals are differences of them), each kNotAnalysed when the data cannot
/// be analysed. False when the file could not be read whole (nothing is
/// appended) or the append failed.
bool runCumulativeAuc(const std::filesystem::path& folder);

}  // namespace pmsd
