/*
 * Backs the Tmax, Cmax and AUC grid and the list of output times that the AUC range lists offer.
 * Setup lays PeakAucModel out with one row per drug, and Refresh rewrites its headings and cells
 * from the model state it holds by reference. Each AUC is a difference of the cumulative AUC
 * arrays between the two AucRange indices. TimeListModel stores only a count and formats
 * TimePoints when a view asks.
 */
#include "peakauc.h"

#include "captions.h"
#include "resultformat.h"

#include <cmath>

namespace {
constexpr int kPeakAucColumns = 4;
}

// For cumulative {0, 2, 5} with from 2 and to 0, the difference is -5 and the absolute value is 5,
// so a reversed range still gives the area.
double AucOverRange(const std::vector<double>& cumulative, int from, int to, bool absolute)
{
    const auto inside = [&cumulative](int index) { return index >= 0 && std::size_t(index) < cumulative.size(); };
    if (!inside(from) || !inside(to))
        return 0;
    const double auc = cumulative[std::size_t(to)] - cumulative[std::size_t(from)];
    return absolute ? std::fabs(auc) : auc;
}

int DrugCount(const ModelState& state)
{
    // Drug C exists only together with the metabolism option.
    if (state.ModelChoice.Metabolism != 1)
        return 1;
    return state.MetabolismParams.HasDrugC == 1 ? 3 : 2;
}

PeakAucModel::PeakAucModel(const ModelState& state, QObject* parent) : GridModel(parent), m_state(state) {}

void PeakAucModel::Setup()
{
    beginResetModel();
    // One heading row, plus one row per drug.
    const int rows = 1 + DrugCount(m_state);
    SetShape(rows, kPeakAucColumns, 1, 1);
    // Every cell is cleared, and each drug row gets its name in column 0.
    m_cells.assign(std::size_t(rows * kPeakAucColumns), QString());
    for (int drug = 0; drug + 1 < rows; ++drug)
        m_cells[std::size_t((drug + 1) * kPeakAucColumns)] = DrugName[drug];
    endResetModel();
}

void PeakAucModel::Refresh()
{
    // Refresh on a grid that has not been laid out lays it out first.
    if (GridRows() == 0)
        Setup();
    // Cmax and AUC are scaled into the chosen blood-concentration unit; Tmax stays in hours.
    const double f = BloodConcFactor(m_state.BloodConcUnit);
    const std::vector<double>* cumulative[] = {&m_state.CumAucA, &m_state.CumAucB, &m_state.CumAucC};
    const int from = m_state.AucRange[0];
    const int to = m_state.AucRange[1];
    m_cells[0] = QString(10, u' ');
    m_cells[1] = QStringLiteral("Tmax [h]");
    m_cells[2] = QStringLiteral("Cmax ") + BloodConcUnitName[m_state.BloodConcUnit];
    m_cells[3] = QStringLiteral("AUC ") + AucUnitName[m_state.BloodConcUnit];
    for (int row = 1; row < GridRows(); ++row) {
        const std::size_t drug = std::size_t(row - 1);
        QString* cells = &m_cells[std::size_t(row * kPeakAucColumns)];
        cells[1] = FormatFixed2(m_state.TmaxValues[drug]);
        cells[2] = FormatExponent(m_state.CmaxValues[drug] * f);
        // Each row reads the cumulative array of its own drug, and the absolute value is used.
        cells[3] = FormatExponent(AucOverRange(*cumulative[drug], from, to, true) * f);
    }
    // Both headings and cells are announced so that attached views redraw.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString PeakAucModel::CellText(int row, int col) const { return m_cells[std::size_t(row * kPeakAucColumns + col)]; }

TimeListModel::TimeListModel(const ModelState& state, QObject* parent) : QAbstractListModel(parent), m_state(state) {}

void TimeListModel::Refill(int lastTimeIndex)
{
    beginResetModel();
    // A lastTimeIndex of -1 or below leaves the list empty.
    m_count = std::max(0, lastTimeIndex + 1);
    endResetModel();
}

int TimeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count; }

QVariant TimeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const std::size_t time = std::size_t(index.row());
    // A row past the end of TimePoints shows empty text instead of reading out of range.
    return time < m_state.TimePoints.size() ? FormatFixed2(m_state.TimePoints[time]) : QString();
}
