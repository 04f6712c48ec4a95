// Between the observed-data grids and the model state: filling a data set's grids from its
// arrays, reading them back into the arrays with the extremes the graphs use, and the print
// copies of the mean-and-error tables.
#pragma once

#include "observedtable.h"

#include "modelstate.h"

#include <QString>

#include <vector>

/// @brief A replicate table as the model state keeps it: rows 0..LastRow, Columns replicates
/// (plus the spare column the case files carry), an empty cell as kEmptyReplicate.
struct ReplicateTable {
    qint16 LastRow = 0;
    qint16 Columns = 0;
    std::vector<double> X;
    Array2D<double> Values;
};

/// @brief A mean-and-error table with its extremes: the largest x, the largest mean plus
/// error and the smallest positive mean minus error (the largest mean plus error when no
/// row has one).
struct MeanErrorTable {
    qint16 LastRow = 0;
    std::vector<double> X;
    std::vector<double> Mean;
    std::vector<double> Error;
    double LargestX = 0;
    double LargestTop = 0;
    double SmallestPositiveBottom = 0;

    friend bool operator==(const MeanErrorTable&, const MeanErrorTable&) = default;
};

/// True when a mean table holds no observation: the case files keep an empty data set as
/// one row with x, mean and error 0, which is shown as no row and never analysed.
bool IsEmptyMeanTable(qint16 lastRow, const std::vector<double>& x, const std::vector<double>& mean,
                      const std::vector<double>& error);

/// Number of observed points of data set `set` (0, or 1 the stripped skin) of the state's
/// data type; 0 for an empty set.
int ObservedPointCount(const ModelState& state, int set);

/// Names the first observed point of data set `set` (0, or 1 the stripped skin) whose x does
/// not come after the x of the point above it: a time earlier than or the same as the one
/// before, or for skin distribution data a depth, in the unit the grid shows. Every analysis
/// of the data needs their x to increase. Empty when they do.
QString PointOutOfOrder(const ModelState& state, int set);

/// The x, means and errors of data set `set` (0, or 1 the stripped skin) as the state holds
/// them; the extremes are left 0.
MeanErrorTable MeanTableOf(const ModelState& state, int set);

/// Number of data sets whose grids the data pages show and read back: set 0 always, and set 1
/// (the stripped skin) for skin permeation analysed with two layers.
int GridDataSetCount(const ModelState& state);

/// Empty when every data set the grids show fits them (at most 256 points of 256 replicates);
/// else, for the user, how much the state holds and what the grids hold. A case that does not
/// fit would lose the values beyond the grids when it is read back from them.
QString ObservedDataBeyondGrids(const ModelState& state);

/// The rows of a replicate grid that have an x, in order. The replicate count is the
/// largest last filled column over all rows. False, with the cell named in `message`, when
/// a row holds values but no x; an empty grid gives one row of zeros and no replicate.
bool ReadReplicateTable(const ObservedTableModel& grid, ReplicateTable& table, QString& message);

/// The rows of a mean-and-error grid that have an x, in order; an empty error reads as 0.
/// False, with the cell named in `message`, when a row holds a mean or error but no x, or
/// an x but no mean; an empty grid gives one row of zeros.
bool ReadMeanErrorTable(const ObservedTableModel& grid, MeanErrorTable& table, QString& message);

/// True when a replicate table holds no observation: one row at x 0 whose replicates are all
/// empty or 0, as an empty grid reads and as a cleared case keeps it.
bool IsEmptyReplicateTable(const ReplicateTable& table);

/// Shows a replicate table; an empty one shows nothing.
void FillReplicateTable(ObservedTableModel& grid, const ReplicateTable& table);

/// Shows a mean-and-error table; negative means and errors are set to 0 in the arrays
/// first. An empty table shows nothing.
void FillMeanErrorTable(ObservedTableModel& grid, qint16 lastRow, const std::vector<double>& x,
                        std::vector<double>& mean, std::vector<double>& error);

/// The print copy of a mean-and-error grid: (column 0..2, row 0..lastRow + 1), row 0 the
/// headers of grid columns 1 to 3, row i + 1 the texts of data row i.
Array2D<QString> MeanErrorPrintCopy(const ObservedTableModel& grid, qint16 lastRow);

/// Fills the grids of data set `set` from the state and writes the set's print copy
/// (ResultTextTable for set 0, StrippedTextTable for set 1).
void FillDataSet(ModelState& state, int set, DataSheet& sheet);

/// Writes the print copy of data set `set` from its mean-and-error grid, with as many rows as
/// the state's data set has.
void WriteDataSetPrintCopy(ModelState& state, int set, const DataSheet& sheet);

/// Reads the grids of data set `set` into the state: its replicate table, its mean table
/// (the mean array of the data type), the error type the grid shows and the extremes into
/// the ResultMaxima fields of the data type. False, with the reason in `message`, when a grid
/// holds a row that cannot be read; the state is then unchanged. `changed`, when given, tells
/// whether the observations read (replicates, means or errors) differ from the state's.
bool ReadDataSet(ModelState& state, int set, const DataSheet& sheet, QString& message, bool* changed = nullptr);
