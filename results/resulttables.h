// The models behind the result grids of the main window, one of each for the program, and
// the print copies the print job reads.
#pragma once

#include "distribution.h"
#include "gridmodel.h"
#include "peakauc.h"
#include "timecourse.h"

#include <QString>

#include <utility>
#include <vector>

/// @brief The input-parameter list: a heading row ("Model and Parameters", "Values and
/// Settings") and one row per list line, label and value, both left-aligned. It grows with the
/// list: no line is ever cut off.
class ParameterListModel : public GridModel {
    Q_OBJECT
public:
    explicit ParameterListModel(QObject* parent = nullptr);
    // Starts a new list: no lines.
    void Clear();
    // Sets list line `row` (1 the first line under the heading), adding empty lines up to it.
    void SetLine(int row, const QString& label, const QString& value);
    // Keeps list lines 1..lastRow (the grid then has lastRow + 1 rows).
    void SetLastRow(int lastRow);
    int LineCount() const { return int(m_lines.size()); }

protected:
    QString CellText(int row, int col) const override;
    Qt::Alignment CellAlignment(int row, int col) const override;

private:
    void Reshape();
    std::vector<std::pair<QString, QString>> m_lines;
};

/// @brief The result grids' models.
struct ResultTableModels {
    ParameterListModel ParameterList;  // msg0S
    TimeSeriesModel TimeCourse;        // msg1S
    PeakAucModel PeakAuc;              // msg3S
    TimeListModel AucTimes;            // the entries of both AUC range lists
    DistributionModel Distribution;    // msg4S
    TimeSeriesModel Effect;            // msg6S
};

// The program's one set of result grid models, over Model().
ResultTableModels& ResultTables();

// Writes the print copies of a simulation case anew from `state`: ResultTextTable (the
// time-course columns and, with pharmacodynamics, the effect columns) and, for drug `drug` in
// the orientation DistributionTransposed, DistributionTextTable and DistributionLastLine.
// The print job calls it as it prints a simulation case: the grids format their cells only when
// drawn, so the copy of a long run is made only when printed.
void WriteSimulationPrintCopies(ModelState& state, qint16 drug);
