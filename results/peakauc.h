// Tmax, Cmax and the AUC over a chosen range of output times, per drug, and the list of
// output times that the two range lists offer.
#pragma once

#include "gridmodel.h"

#include <QAbstractListModel>
#include <QString>

#include <vector>

// AUC between output times `from` and `to` from the cumulative AUC array `cumulative`
// (from time 0 to each output time): cumulative[to] - cumulative[from], or its absolute value
// when `absolute`. 0 when either index lies outside the array.
double AucOverRange(const std::vector<double>& cumulative, int from, int to, bool absolute);

// Drugs with a row of their own: 1 (A), 2 (A, B: metabolism) or 3 (A, B, C: metabolism with
// drug C).
int DrugCount(const ModelState& state);

/// @brief The Tmax, Cmax and AUC grid: a heading row, a heading column of drug names and one
/// row per drug; columns drug, Tmax [h], Cmax and AUC in the blood-concentration unit.
class PeakAucModel : public GridModel {
    Q_OBJECT
public:
    explicit PeakAucModel(const ModelState& state = Model(), QObject* parent = nullptr);
    // Lays the grid out for the drugs of the case: the drug names, every other cell empty.
    void Setup();
    // Writes the headings and the Tmax, Cmax and AUC cells of the existing rows from the
    // state's results, AucRange and BloodConcUnit.
    void Refresh();

protected:
    QString CellText(int row, int col) const override;

private:
    const ModelState& m_state;
    std::vector<QString> m_cells;  // row by row
};

/// @brief The output times 0..N formatted "0.00", one entry each: the entries of the AUC
/// range lists, so that an entry's index is an index into TimePoints.
class TimeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TimeListModel(const ModelState& state = Model(), QObject* parent = nullptr);
    // Offers output times 0..lastTimeIndex.
    void Refill(int lastTimeIndex);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const ModelState& m_state;
    int m_count = 0;
};
