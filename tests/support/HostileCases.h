// Hostile but possible case files, shared by the tests and the benchmark that meet them: huge
// observed-data tables, the longest dosing schedule, and comment lines far past 256 characters.
#pragma once

#include "modelstate.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <vector>

namespace hostile {

/// Gives data set 1 of `s` a replicate table of `rows` x `columns` values (row i, replicate k:
/// (i + k) mod 64 + 0.25, short in a file) at x = i.
inline void FillReplicates(ModelState& s, int rows, int columns)
{
    s.RepCount = qint16(rows - 1);
    s.RepColumns = qint16(columns);
    s.RepTime.resize(std::size_t(rows));
    s.RepValue.Resize(std::size_t(rows), std::size_t(columns) + 1);
    for (std::size_t i = 0; i < std::size_t(rows); ++i) {
        s.RepTime[i] = double(i);
        for (std::size_t k = 0; k < std::size_t(columns); ++k)
            s.RepValue(i, k) = double((i + k) % 64) + 0.25;
    }
}

/// Gives `s` the longest dosing schedule, 32,767 doses whose times need seventeen digits each.
inline void FillLongestSchedule(ModelState& s)
{
    s.Schedule.DoseCount = 32767;
    for (std::vector<double>* times : {&s.Schedule.ApplyTime, &s.Schedule.RemoveTime, &s.Schedule.Size}) {
        times->resize(32767);
        for (std::size_t i = 0; i < times->size(); ++i)
            (*times)[i] = (double(i) + 1.0 / 3) * 1.000000000000001e-100;
    }
}

/// `file` (a model or data file of the current format) with its comment line replaced by `comment`.
inline QByteArray WithComment(const QByteArray& file, const QByteArray& comment)
{
    const qsizetype start = file.indexOf("\r\n") + 2;
    return file.left(start) + comment + file.mid(file.indexOf("\r\n", start));
}

/// Writes `file` to `path` with a comment line of `commentBytes` zero bytes that take no room on
/// the disk (a sparse file). False when it cannot be written.
inline bool WriteSparseComment(const QString& path, const QByteArray& file, qint64 commentBytes)
{
    const qsizetype start = file.indexOf("\r\n") + 2;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file.left(start)) == start && out.resize(start + commentBytes)
           && out.seek(start + commentBytes) && out.write(file.mid(file.indexOf("\r\n", start))) > 0;
}

}  // namespace hostile
