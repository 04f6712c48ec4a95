// The observed-data table of a data file and the sections of the five data types.
#pragma once

#include "itemreader.h"
#include "itemwriter.h"

#include "modelstate.h"

#include <span>

/// Writes D1, D2 and the replicate rows of data set 1. An empty cell is written
/// as "-1", a measured -1 as "-1.0", so the two stay apart through a save. A
/// transdermal pharmacokinetic case without deconvolution rows is written with its one
/// zero row (DataCount2 = 1), as a read of the file would give it.
void WriteObservedDataTable(ItemWriter& out, const ModelState& state);
/// The sections of data types 1..5. Writers write the elements the counts ask for, 0
/// where the case holds fewer; a pharmacokinetic section without deconvolution rows keeps
/// one zero row.
void WriteSkinPermeationSection(ItemWriter& out, const ModelState& state);
void WriteMatrixReleaseSection(ItemWriter& out, const ModelState& state);
void WritePharmacokineticsSection(ItemWriter& out, const ModelState& state);
void WriteSkinDistributionSection(ItemWriter& out, const ModelState& state);
void WritePharmacodynamicsSection(ItemWriter& out, const ModelState& state);

/// Reads D1, D2 and the replicate rows; false on the first fault.
bool ReadObservedDataTable(ItemReader& in, ModelState& state);
/// Readers of the five sections; every count is checked before it sizes anything.
bool ReadSkinPermeationSection(ItemReader& in, ModelState& state);
bool ReadMatrixReleaseSection(ItemReader& in, ModelState& state);
bool ReadPharmacokineticsSection(ItemReader& in, ModelState& state);
bool ReadSkinDistributionSection(ItemReader& in, ModelState& state);
bool ReadPharmacodynamicsSection(ItemReader& in, ModelState& state);

/// The items that end a transdermal section, in this layout and those of 5.x: the `coefficients`
/// (none when the layout keeps them otherwise), the cumulative AUC, one area for each row of the
/// mean table, then, `withDeconvolution`, the deconvolution row count and its table
/// (ReadCountedTableToEnd), else nothing (5.0). The order and number of the items measure the
/// blocks, whatever the line breaks, but a count stands only where the lines allow one
/// (LinesAllowCount). Where the items after the coefficients and areas do not make the count and
/// its table, an item among the coefficients and areas that is no number is refused on its line;
/// where they fit them after another number of coefficients and areas, the two blocks are refused
/// together, naming the line they begin on and the number they hold. A row count of 0 gives one
/// zero row. False on the first fault.
bool ReadAucAndDeconvolution(ItemReader& in, ModelState& state, std::span<double> coefficients, bool withDeconvolution);

/// Fails unless the items left in `in` are those of a compartment fit that ends a file:
/// `coefficients`, `parameters` model parameters, a fitted value and its error for each of
/// `fittedRows` rows, the fitted curve, the sum of squares, the AIC, the curve's maximum and the
/// error flag. These blocks are numbers alike, one a line or two, so one of another length would be
/// read into the next, shifted; they are refused together, naming the line they begin on, unless
/// the fault shows on its own line: an item that is no number, or a line of another length where
/// the other lines stand as the program writes them (BlocksFillToEnd).
bool CompartmentFitFillsToEnd(ItemReader& in, std::size_t coefficients, std::size_t parameters, std::size_t fittedRows);

/// The observed-data table followed by the section of the state's data type (the table
/// alone for a type outside 1..5), as a data file holds them after its header.
void WriteObservedData(ItemWriter& out, const ModelState& state);
/// Reads what WriteObservedData wrote for data type `type`; an end-of-file mark (^Z, NUL) after
/// the line end of the last item ends the file (ItemReader::EndAtMark). False on the first fault.
bool ReadObservedData(ItemReader& in, ModelState& state, qint16 type);
/// Brings the counts and tables of the data case `state` to what WriteObservedData writes of
/// them, as a read of the file gives them: the deconvolution row of a transdermal
/// pharmacokinetic case, the replicate tables and the row tables of its section sized to
/// their counts (values kept), and its cumulative AUC, when not formed for the data
/// (PkAucAnalysed), marked as such (MarkPkAucNotFormed).
void NormaliseObservedDataForFile(ModelState& state);

/// The results of a curve fit: the `rows` fitted values with their errors (DataError2),
/// the fitted curve (DataTime2 and `curve`), FitSS, FitAIC, the curve's maximum `fit`
/// and the error flag.
void WriteFitResults(ItemWriter& out, const ModelState& state, std::size_t rows, const std::vector<double>& fitted,
                     const std::vector<double>& curve, double fit);
/// Reads what WriteFitResults wrote; false on the first fault.
bool ReadFitResults(ItemReader& in, ModelState& state, std::size_t rows, std::vector<double>& fitted,
                    std::vector<double>& curve, double& fit);

/// The compartment count, dose, infusion time, bioavailability (with their units) and
/// fitting weight of a pharmacokinetic case, checked against their ranges.
void ReadPkDoseSettings(ItemReader& in, ModelState& state);

/// Largest replicate column count and replicate table a file may carry: far beyond
/// any experiment, small enough that a hostile count cannot exhaust memory.
inline constexpr int kMaxReplicateColumns = 1000;
inline constexpr long long kMaxReplicateCells = 1LL << 22;
