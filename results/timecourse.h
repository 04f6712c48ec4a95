// The time-course grid (amounts and blood concentrations of drugs A, B and C at every output
// time) and the effect grid (blood and effect-site concentration and the effect), and their
// share of the print copy ResultTextTable.
#pragma once

#include "gridmodel.h"

#include <QString>
#include <QStringView>

#include <vector>

/// @brief One column of a time-series grid: a result array shown times a factor.
struct SeriesColumn {
    QString Header;                                 // heading text, without alignment marker
    const std::vector<double> ModelState::*Values;  // the array, indexed by output time
    double Factor = 1;                              // display factor of the column's unit
    QStringView Format;                             // number pattern of the cells
    int PrintColumn = -1;                           // column of ResultTextTable; -1 none
};

// Print columns of ResultTextTable: 0 time, 1 Q, 2 Cp, 3 Q(B), 4 Cp(B), 5 Q(C), 6 Cp(C),
// 7 Ce, 8 Effect.
inline constexpr int kResultTextColumns = 9;

// The columns of the time-course grid for `state`: Time, Q, and where they exist Cp (in vivo),
// Q(B), Cp(B) (metabolism), Q(C), Cp(C) (metabolism with drug C), in the display units
// AmountUnit and BloodConcUnit.
std::vector<SeriesColumn> TimeCourseColumns(const ModelState& state);
// The columns of the effect grid: Time, Cp of drug A, Ce (effect-compartment model only) and
// the effect in EffectUnitText. Time and Cp have no print column of their own.
std::vector<SeriesColumn> EffectColumns(const ModelState& state);

/// @brief A grid of one heading row and one row per output time 0..N; every column
/// right-aligned. Cells read the state's arrays when they are drawn.
class TimeSeriesModel : public GridModel {
    Q_OBJECT
public:
    explicit TimeSeriesModel(const ModelState& state = Model(), QObject* parent = nullptr);

    // Rebuilds the grid with `columns` for output times 0..lastTimeIndex.
    void Rebuild(std::vector<SeriesColumn> columns, int lastTimeIndex);
    const std::vector<SeriesColumn>& Columns() const { return m_columns; }
    int LastTimeIndex() const { return m_last; }

    // Writes the heading and cell texts of every column with a print column into `table`
    // (column x row, rows 0..N + 1), leaving its other columns alone. Rows the table does not
    // hold are skipped.
    void WritePrintColumns(Array2D<QString>& table) const;

protected:
    QString CellText(int row, int col) const override;

private:
    const ModelState& m_state;
    std::vector<SeriesColumn> m_columns;
    int m_last = -1;
};
