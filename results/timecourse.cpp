/*
 * Builds the column lists of the time-course and effect grids from the model state, and shows them
 * in a grid that formats each cell only when it is read. A SeriesColumn names its result array
 * through a member pointer, so cells read the state's current arrays at draw time. Rebuild must
 * run again when the column set or the run length changes. WritePrintColumns reuses the same cell
 * texts to fill the print copy.
 */
#include "timecourse.h"

#include "captions.h"
#include "numberformat.h"
#include "resultformat.h"

std::vector<SeriesColumn> TimeCourseColumns(const ModelState& state)
{
    // The display factors scale the stored amounts and concentrations, while time is shown
    // unscaled.
    const double amount = AmountFactor(state.AmountUnit);
    const double conc = BloodConcFactor(state.BloodConcUnit);
    const QString amountUnit = AreaAmountUnitName[state.AmountUnit];
    const QString concUnit = BloodConcUnitName[state.BloodConcUnit];
    // Condition 0 counts as in vivo, and only then are blood-concentration columns added.
    const bool inVivo = state.SkinParams.Condition == 0;
    const bool metabolites = state.ModelChoice.Metabolism == 1;
    // The drug C columns need metabolism on as well as HasDrugC.
    const bool drugC = metabolites && state.MetabolismParams.HasDrugC == 1;

    std::vector<SeriesColumn> columns;
    columns.push_back({QStringLiteral("Time [h]"), &ModelState::TimePoints, 1, kFmtFixed2, 0});
    columns.push_back({QStringLiteral("Q ") + amountUnit, &ModelState::AmountA, amount, kFmtExponent, 1});
    if (inVivo)
        columns.push_back({QStringLiteral("Cp ") + concUnit, &ModelState::BloodConcA, conc, kFmtExponent, 2});
    if (metabolites) {
        columns.push_back({QStringLiteral("Q(B) ") + amountUnit, &ModelState::AmountB, amount, kFmtExponent, 3});
        if (inVivo)
            columns.push_back({QStringLiteral("Cp(B) ") + concUnit, &ModelState::BloodConcB, conc, kFmtExponent, 4});
    }
    if (drugC) {
        columns.push_back({QStringLiteral("Q(C) ") + amountUnit, &ModelState::AmountC, amount, kFmtExponent, 5});
        if (inVivo)
            columns.push_back({QStringLiteral("Cp(C) ") + concUnit, &ModelState::BloodConcC, conc, kFmtExponent, 6});
    }
    return columns;
}

std::vector<SeriesColumn> EffectColumns(const ModelState& state)
{
    const double conc = BloodConcFactor(state.BloodConcUnit);
    const QString concUnit = BloodConcUnitName[state.BloodConcUnit];
    std::vector<SeriesColumn> columns;
    columns.push_back({QStringLiteral("Time [h]"), &ModelState::TimePoints, 1, kFmtFixed2, -1});
    // Unlike the time-course list, Cp is shown here whether or not the case is in vivo.
    columns.push_back({QStringLiteral("Cp ") + concUnit, &ModelState::BloodConcA, conc, kFmtExponent, -1});
    if (state.PdParams.PkPdModel == 1)
        columns.push_back({QStringLiteral("Ce ") + concUnit, &ModelState::EffectSiteConc, conc, kFmtExponent, 7});
    columns.push_back({QStringLiteral("Effect [") + state.EffectUnitText + QStringLiteral("]"),
                       &ModelState::EffectValues, 1, kFmtExponent, 8});
    return columns;
}

TimeSeriesModel::TimeSeriesModel(const ModelState& state, QObject* parent) : GridModel(parent), m_state(state) {}

void TimeSeriesModel::Rebuild(std::vector<SeriesColumn> columns, int lastTimeIndex)
{
    beginResetModel();
    m_columns = std::move(columns);
    // Values below -1 are clamped to -1, which leaves the heading row alone. With a lastTimeIndex
    // of 10, the grid has 12 rows.
    m_last = std::max(-1, lastTimeIndex);
    SetShape(m_last + 2, int(m_columns.size()), 1, 0);
    endResetModel();
}

QString TimeSeriesModel::CellText(int row, int col) const
{
    const SeriesColumn& column = m_columns[std::size_t(col)];
    if (row == 0)
        return column.Header;
    // An output time the array does not hold (a results block cut short) stays empty.
    const std::vector<double>& values = m_state.*column.Values;
    const std::size_t time = std::size_t(row - 1);
    if (time >= values.size())
        return QString();
    // The factor is applied only when the cell is shown, so the stored arrays stay in their base
    // units.
    return FormatResult(values[time] * column.Factor, column.Format);
}

void TimeSeriesModel::WritePrintColumns(Array2D<QString>& table) const
{
    for (int col = 0; col < int(m_columns.size()); ++col) {
        const int printColumn = m_columns[std::size_t(col)].PrintColumn;
        // Columns without a print column, or beyond the table's width, are skipped.
        if (printColumn < 0 || std::size_t(printColumn) >= table.Extent0())
            continue;
        // The smaller of the grid and table row counts is used. A short table therefore cuts the
        // copy off, and any extra table rows keep their old text.
        const int rows = std::min(GridRows(), int(table.Extent1()));
        for (int row = 0; row < rows; ++row)
            table(std::size_t(printColumn), std::size_t(row)) = CellText(row, col);
    }
}
