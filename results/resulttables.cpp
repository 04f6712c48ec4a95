/*
 * Holds the parameter-list grid model and the program's single set of result grid models, and
 * writes the print copies of a simulation case. The parameter list keeps one label and value pair
 * per line under a fixed heading row. Changes to its lines go through reset, insert or dataChanged
 * notifications, so attached views stay in step.
 */
#include "resulttables.h"

ParameterListModel::ParameterListModel(QObject* parent) : GridModel(parent) { Reshape(); }

void ParameterListModel::Clear()
{
    beginResetModel();
    m_lines.clear();
    Reshape();
    endResetModel();
}

void ParameterListModel::SetLine(int row, const QString& label, const QString& value)
{
    if (row < 1)
        return;  // row 0 is the heading
    const std::size_t line = std::size_t(row - 1);
    if (line >= m_lines.size()) {
        beginInsertRows(QModelIndex(), int(m_lines.size()), int(line));
        m_lines.resize(line + 1);
        m_lines[line] = {label, value};
        Reshape();
        endInsertRows();
        return;
    }
    m_lines[line] = {label, value};
    emit dataChanged(index(int(line), 0), index(int(line), 1));
}

void ParameterListModel::SetLastRow(int lastRow)
{
    beginResetModel();
    // A negative lastRow is clamped to an empty list.
    m_lines.resize(std::size_t(std::max(0, lastRow)));
    Reshape();
    endResetModel();
}

void ParameterListModel::Reshape() { SetShape(int(m_lines.size()) + 1, 2, 1, 0); }

QString ParameterListModel::CellText(int row, int col) const
{
    if (row == 0)
        return col == 0 ? QStringLiteral("Model and Parameters") : QStringLiteral("Values and Settings");
    const auto& line = m_lines[std::size_t(row - 1)];
    return col == 0 ? line.first : line.second;
}

Qt::Alignment ParameterListModel::CellAlignment(int /*row*/, int /*col*/) const
{
    return Qt::AlignLeft | Qt::AlignVCenter;
}

ResultTableModels& ResultTables()
{
    static ResultTableModels models;
    return models;
}

void WriteSimulationPrintCopies(ModelState& s, qint16 drug)
{
    // A negative LastTimeIndex still leaves a two-row table: the heading and one row.
    const int last = std::max(0, int(s.LastTimeIndex));
    s.ResultTextTable.Resize(kResultTextColumns, std::size_t(last) + 2);
    TimeSeriesModel timeCourse(s);
    timeCourse.Rebuild(TimeCourseColumns(s), s.LastTimeIndex);
    timeCourse.WritePrintColumns(s.ResultTextTable);
    if (s.ModelChoice.Pharmacodynamics == 1) {
        TimeSeriesModel effect(s);
        effect.Rebuild(EffectColumns(s), s.LastTimeIndex);
        effect.WritePrintColumns(s.ResultTextTable);
    }
    DistributionModel distribution(s);
    distribution.Rebuild(drug, s.DistributionTransposed);
    distribution.WriteRowTable(s.DistributionTextTable);
    s.DistributionLastLine = qint16(distribution.LastLine());
}
