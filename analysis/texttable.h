// A read-only grid of ready-made texts: the Calculated Data grid of the data pages.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

/// @brief Rows of texts under a header line, every column right-aligned; the row headings
/// are the row numbers from 1.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TextTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Replaces the whole table; rows shorter than the header leave their last cells empty.
    void SetTable(const QStringList& headers, const QList<QStringList>& rows);
    QString Text(int row, int column) const;
    const QStringList& Headers() const { return m_headers; }

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};
