#include "refdata.h"

#include "filenumber.h"
#include "numberformat.h"
#include "regularfile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Reference files are a few kilobytes; anything this large is not one.
constexpr qint64 kMaxReferenceFileBytes = 16LL * 1024 * 1024;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The reads of the reference files over one file's text. Each read returns false when the
// text ends before the value begins (or inside a quoted text); the value is then left as it was.
class RecordReader {
public:
    explicit RecordReader(QString text) : m_text(std::move(text)) {}

    // Passes over lines that hold nothing but blanks; true when text remains after them.
    bool NextRecordStarts()
    {
        qsizetype at = m_at;
        while (true) {
            qsizetype probe = at;
            while (probe < m_text.size() && IsBlank(m_text[probe]))
                ++probe;
            const qsizetype end = LineEndLength(probe);
            if (end == 0)
                break;
            at = probe + end;
        }
        m_at = at;
        return m_at < m_text.size();
    }

    // A list read of one value: blanks skipped; a quoted text runs to its closing quote (what
    // follows it up to the delimiter is dropped); otherwise the value runs to the next comma
    // or line end. The delimiter is consumed; the end of the text ends a value too.
    bool Field(QString& value)
    {
        while (m_at < m_text.size() && IsBlank(m_text[m_at]))
            ++m_at;
        if (m_at >= m_text.size())
            return false;
        if (m_text[m_at] == u'"') {
            const qsizetype close = m_text.indexOf(u'"', m_at + 1);
            if (close < 0) {
                m_at = m_text.size();
                return false;
            }
            value = m_text.mid(m_at + 1, close - m_at - 1);
            m_at = close + 1;
            SkipPastDelimiter();
            return true;
        }
        const qsizetype start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != u',' && LineEndLength(m_at) == 0)
            ++m_at;
        qsizetype end = m_at;
        while (end > start && IsBlank(m_text[end - 1]))
            --end;
        value = m_text.mid(start, end - start);
        SkipPastDelimiter();
        return true;
    }

    bool Text(QString& value) { return Field(value); }

    // A magnitude: a finite number, not below 0 (0 is "not given"). A field in any other form
    // fails the read with the reason, naming the value as `what`; it is never taken for 0.
    bool Number(double& value, const char* what)
    {
        QString field;
        return Field(field) && Magnitude(field, what, value);
    }

    // A text that must read as a magnitude, kept as written (the thicknesses show their digits).
    bool NumberText(QString& value, const char* what)
    {
        double number = 0;
        return Field(value) && Magnitude(value, what, number);
    }

    // A whole number within -32768..32767 (an entry or reference number).
    bool Integer(qint16& value, const char* what)
    {
        QString field;
        if (!Field(field))
            return false;
        const std::optional<double> number = ParseFileDouble(field.toStdString());
        if (!number || *number != std::trunc(*number) || *number < std::numeric_limits<qint16>::min()
            || *number > std::numeric_limits<qint16>::max())
            return Refuse(what, QuotedExcerpt(field) + QStringLiteral(" is not a whole number"));
        value = qint16(*number);
        return true;
    }

    // Why the record being read is refused: the first value in the wrong form, empty when every
    // value read so far had its form. A value in the wrong form is still consumed, so that the
    // rest of the record is read and the next record starts where it should.
    const QString& Error() const { return m_error; }
    void ClearError() { m_error.clear(); }

    // True at the start of a line (or of the text): where a record that ends in place leaves off.
    bool AtLineStart() const { return m_at == 0 || m_text[m_at - 1] == u'\n'; }

    // A line read: everything up to the line end, which is consumed.
    bool Line(QString& value)
    {
        if (m_at >= m_text.size())
            return false;
        const qsizetype start = m_at;
        while (m_at < m_text.size() && LineEndLength(m_at) == 0)
            ++m_at;
        value = m_text.mid(start, m_at - start);
        m_at += LineEndLength(m_at);
        return true;
    }

private:
    // Keeps the first reason of the record and reads on: the field itself was there.
    bool Refuse(const char* what, const QString& why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1: %2").arg(QLatin1String(what), why);
        return true;
    }

    bool Magnitude(const QString& field, const char* what, double& value)
    {
        const std::optional<double> number = ParseFileDouble(field.toStdString());
        if (!number)
            return Refuse(what, QuotedExcerpt(field) + QStringLiteral(" is not a number"));
        if (*number < 0)
            return Refuse(what, QuotedExcerpt(field) + QStringLiteral(" is below 0"));
        value = *number;
        return true;
    }

    // 2 for CR LF, 1 for LF, 0 elsewhere (a lone CR is an ordinary character).
    qsizetype LineEndLength(qsizetype at) const
    {
        if (at < m_text.size() && m_text[at] == u'\n')
            return 1;
        if (at + 1 < m_text.size() && m_text[at] == u'\r' && m_text[at + 1] == u'\n')
            return 2;
        return 0;
    }

    void SkipPastDelimiter()
    {
        while (m_at < m_text.size() && m_text[m_at] != u',' && LineEndLength(m_at) == 0)
            ++m_at;
        if (m_at < m_text.size())
            m_at += m_text[m_at] == u',' ? 1 : LineEndLength(m_at);
    }

    QString m_text;
    qsizetype m_at = 0;
    QString m_error;
};

// The files are single-byte text; a file that is valid UTF-8 is read as such.
QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The reasons of the records left out, at most this many named; the rest are counted.
constexpr int kMaxNamedRefusals = 5;

// The records left out and why: "record 3 is not in the form of reference data (Dsc: "nan" is
// not a number) and is not listed", or for several "records 1, 3 and 7 are ... (record 1: ...)".
QString RefusedRecordsText(const std::vector<std::pair<int, QString>>& refused)
{
    if (refused.size() == 1)
        return QStringLiteral("record %1 is not in the form of reference data (%2) and is not listed")
            .arg(refused[0].first)
            .arg(refused[0].second);
    QStringList numbers;
    QStringList reasons;
    for (std::size_t i = 0; i < refused.size() && i < std::size_t(kMaxNamedRefusals); ++i) {
        numbers.append(QString::number(refused[i].first));
        reasons.append(QStringLiteral("record %1: %2").arg(refused[i].first).arg(refused[i].second));
    }
    const std::size_t more = refused.size() - std::size_t(numbers.size());
    QString which = numbers.join(QStringLiteral(", "));
    if (more > 0)
        which += QStringLiteral(" and %1 more").arg(more);
    else
        which =
            numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + numbers.last();
    return QStringLiteral("records %1 are not in the form of reference data and are not listed (%2)")
        .arg(which, reasons.join(QStringLiteral("; ")));
}

// Reads records with `readRecord` until the text ends; a record the text ends inside is dropped.
// A text that is not single-byte or UTF-8 text gives no record. A record with a value in the
// wrong form is read to its end and left out, the records after it listed; only when its end
// cannot be found (it ends inside a line, so its fields are not where they should be) does the
// reading stop there, since the records after it can no longer be told apart.
template <class Entry>
ReferenceList<Entry> ParseRecords(const QByteArray& bytes, const std::function<bool(RecordReader&, Entry&)>& readRecord)
{
    ReferenceList<Entry> list;
    // Zero bytes are in no text of these files; a UTF-16 file has one in every ASCII character.
    if (bytes.contains('\0')) {
        list.ok = false;
        list.message = QStringLiteral("it is not a text file of reference data (it holds zero bytes, as a UTF-16 "
                                      "file does)");
        return list;
    }
    RecordReader in(DecodeText(bytes));
    std::vector<std::pair<int, QString>> refused;
    QString stoppedAt;
    int records = 0;
    while (records < kMaxReferenceRecords && in.NextRecordStarts()) {
        Entry entry;
        const bool whole = readRecord(in, entry);
        ++records;
        if (in.Error().isEmpty()) {
            if (!whole)
                break;
            list.entries.push_back(std::move(entry));
            continue;
        }
        if (!whole) {
            refused.emplace_back(records, in.Error());
            break;
        }
        if (!in.AtLineStart()) {
            stoppedAt = QStringLiteral("record %1 is not in the form of reference data (%2); it and the records "
                                       "after it are not listed")
                            .arg(records)
                            .arg(in.Error());
            break;
        }
        refused.emplace_back(records, in.Error());
        in.ClearError();
    }
    QStringList problems;
    if (!refused.empty())
        problems.append(RefusedRecordsText(refused));
    if (!stoppedAt.isEmpty())
        problems.append(stoppedAt);
    if (!problems.isEmpty()) {
        list.ok = false;
        list.message = problems.join(QStringLiteral("; "));
    }
    return list;
}

template <class Entry>
ReferenceList<Entry> ReadRecordFile(const QString& path, ReferenceList<Entry> (*parse)(const QByteArray&))
{
    QByteArray bytes;
    const FileResult loaded = LoadFileBytes(path, kMaxReferenceFileBytes, bytes);
    if (!loaded.ok) {
        ReferenceList<Entry> list;
        list.ok = false;
        list.message = loaded.message;
        return list;
    }
    ReferenceList<Entry> list = parse(bytes);
    if (!list.ok)
        list.message =
            QStringLiteral("\"%1\" could not be read whole: %2.").arg(QFileInfo(path).fileName(), list.message);
    return list;
}

bool ReadThickness(RecordReader& in, ThicknessValue& t, const char* value, const char* deviation)
{
    return in.NumberText(t.Value, value) && in.NumberText(t.Deviation, deviation)
           && in.Integer(t.UnitIndex, "the unit index");
}

bool ReadsAsZero(const QString& text) { return ReadLeadingFileDouble(text.toStdString()).value_or(0.0) == 0; }

}  // namespace

QString ReferenceDataPath(const QString& appFolder, const char* baseName)
{
    QString folder = appFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("samples/") + QLatin1String(baseName) + QStringLiteral(".psdb");
}

ReferenceList<DiffusivityEntry> ParseDiffusivityData(const QByteArray& bytes)
{
    return ParseRecords<DiffusivityEntry>(bytes, [](RecordReader& in, DiffusivityEntry& e) {
        return in.Integer(e.EntryNumber, "the entry number") && in.Text(e.Drug)
               && in.Number(e.MolecularWeight, "the molecular weight") && in.Text(e.Medium)
               && in.Number(e.Diffusivity, "the diffusion coefficient")
               && in.Integer(e.ReferenceNumber, "the reference number");
    });
}

ReferenceList<SkinThicknessEntry> ParseSkinThicknessData(const QByteArray& bytes)
{
    return ParseRecords<SkinThicknessEntry>(bytes, [](RecordReader& in, SkinThicknessEntry& e) {
        return in.Integer(e.EntryNumber, "the entry number") && in.Text(e.Species) && in.Line(e.SpeciesInfo)
               && ReadThickness(in, e.StratumCorneum, "the stratum corneum", "the deviation of the stratum corneum")
               && ReadThickness(in, e.Epidermis, "the epidermis", "the deviation of the epidermis")
               && ReadThickness(in, e.WholeSkin, "the whole skin", "the deviation of the whole skin")
               && in.Integer(e.ReferenceNumber, "the reference number");
    });
}

ReferenceList<SkinPermeationEntry> ParseSkinPermeationData(const QByteArray& bytes)
{
    return ParseRecords<SkinPermeationEntry>(bytes, [](RecordReader& in, SkinPermeationEntry& e) {
        return in.Integer(e.EntryNumber, "the entry number") && in.Text(e.Drug)
               && in.Number(e.MolecularWeight, "the molecular weight") && in.Text(e.PartitionOW) && in.Line(e.Skin)
               && in.Line(e.FormulationInfo) && in.Number(e.Dsc, "Dsc") && in.Number(e.Dvs, "Dvs")
               && in.Number(e.Kscvs, "Ksc/vs") && in.Number(e.Cs, "Cs")
               && in.Integer(e.ReferenceNumber, "the reference number");
    });
}

ReferenceList<PkDataEntry> ParsePkData(const QByteArray& bytes)
{
    return ParseRecords<PkDataEntry>(bytes, [](RecordReader& in, PkDataEntry& e) {
        if (!(in.Integer(e.EntryNumber, "the entry number") && in.Text(e.Drug) && in.Line(e.Subject)
              && in.Line(e.Administration)))
            return false;
        const std::pair<double*, const char*> values[] = {{&e.V1, "V1"},   {&e.V2, "V2"},   {&e.V3, "V3"},
                                                          {&e.K10, "K10"}, {&e.K12, "K12"}, {&e.K21, "K21"},
                                                          {&e.K13, "K13"}, {&e.K31, "K31"}};
        for (const auto& [value, name] : values) {
            if (!in.Number(*value, name))
                return false;
        }
        return in.Integer(e.ReferenceNumber, "the reference number");
    });
}

ReferenceList<LiteratureReference> ParseReferences(const QByteArray& bytes)
{
    return ParseRecords<LiteratureReference>(bytes, [](RecordReader& in, LiteratureReference& r) {
        return in.Integer(r.ReferenceNumber, "the reference number") && in.Line(r.Reference) && in.Line(r.Note);
    });
}

ReferenceList<DiffusivityEntry> ReadDiffusivityFile(const QString& path)
{
    return ReadRecordFile(path, &ParseDiffusivityData);
}

ReferenceList<SkinThicknessEntry> ReadSkinThicknessFile(const QString& path)
{
    return ReadRecordFile(path, &ParseSkinThicknessData);
}

ReferenceList<SkinPermeationEntry> ReadSkinPermeationFile(const QString& path)
{
    return ReadRecordFile(path, &ParseSkinPermeationData);
}

ReferenceList<PkDataEntry> ReadPkDataFile(const QString& path) { return ReadRecordFile(path, &ParsePkData); }

ReferenceLookup LookUpReference(const QString& path, qint16 number)
{
    ReferenceLookup lookup;
    const ReferenceList<LiteratureReference> all = ReadRecordFile(path, &ParseReferences);
    lookup.ok = all.ok;
    lookup.message = all.message;
    for (const LiteratureReference& reference : all.entries) {
        if (reference.ReferenceNumber == number)
            lookup.found = reference;
    }
    return lookup;
}

QString GivenValueText(double value, QChar decimalSeparator)
{
    return value > 0 ? FormatGeneralDouble(value, decimalSeparator) : QStringLiteral("*****");
}

QString PartitionText(const QString& partitionOW)
{
    return ReadLeadingFileDouble(partitionOW.toStdString()).value_or(0.0) > 0 ? partitionOW : QStringLiteral("*****");
}

QString ThicknessText(const ThicknessValue& thickness)
{
    static const QString kUnits[] = {QStringLiteral(" cm"), QStringLiteral(" mm"), QStringLiteral(" microm")};
    if (ReadsAsZero(thickness.Value))
        return QStringLiteral("*****");
    const QString unit = thickness.UnitIndex >= 0 && thickness.UnitIndex < 3 ? kUnits[thickness.UnitIndex] : QString();
    if (ReadsAsZero(thickness.Deviation))
        return thickness.Value + unit;
    return thickness.Value + QStringLiteral(" +/- ") + thickness.Deviation + unit;
}
