#include "refdata.h"

#include "regularfile.h"
#include "filenumber.h"
#include "numberformat.h"

#include <QStringDecoder>

#include <cmath>
#include <functional>
#include <limits>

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

    bool Number(double& value)
    {
        QString field;
        if (!Field(field))
            return false;
        value = ParseFileDouble(field.toStdString()).value_or(0.0);
        return true;
    }

    bool Integer(qint16& value)
    {
        double number = 0;
        if (!Number(number))
            return false;
        const double whole = std::round(number);
        const bool fits = whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max();
        value = fits ? qint16(whole) : qint16(0);
        return true;
    }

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
};

// The files are single-byte text; a file that is valid UTF-8 is read as such.
QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Reads records with `readRecord` until the text ends; a record the text ends inside is dropped.
template <class Entry>
std::vector<Entry> ParseRecords(const QByteArray& bytes, const std::function<bool(RecordReader&, Entry&)>& readRecord)
{
    RecordReader in(DecodeText(bytes));
    std::vector<Entry> entries;
    while (int(entries.size()) < kMaxReferenceRecords && in.NextRecordStarts()) {
        Entry entry;
        if (!readRecord(in, entry))
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}

template <class Entry>
ReferenceList<Entry> ReadRecordFile(const QString& path, std::vector<Entry> (*parse)(const QByteArray&))
{
    ReferenceList<Entry> list;
    QByteArray bytes;
    const FileResult loaded = LoadFileBytes(path, kMaxReferenceFileBytes, bytes);
    if (!loaded.ok) {
        list.ok = false;
        list.message = loaded.message;
        return list;
    }
    list.entries = parse(bytes);
    return list;
}

bool ReadThickness(RecordReader& in, ThicknessValue& t)
{
    return in.Text(t.Value) && in.Text(t.Deviation) && in.Integer(t.UnitIndex);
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

std::vector<DiffusivityEntry> ParseDiffusivityData(const QByteArray& bytes)
{
    return ParseRecords<DiffusivityEntry>(bytes, [](RecordReader& in, DiffusivityEntry& e) {
        return in.Integer(e.EntryNumber) && in.Text(e.Drug) && in.Number(e.MolecularWeight) && in.Text(e.Medium)
               && in.Number(e.Diffusivity) && in.Integer(e.ReferenceNumber);
    });
}

std::vector<SkinThicknessEntry> ParseSkinThicknessData(const QByteArray& bytes)
{
    return ParseRecords<SkinThicknessEntry>(bytes, [](RecordReader& in, SkinThicknessEntry& e) {
        return in.Integer(e.EntryNumber) && in.Text(e.Species) && in.Line(e.SpeciesInfo)
               && ReadThickness(in, e.StratumCorneum) && ReadThickness(in, e.Epidermis)
               && ReadThickness(in, e.WholeSkin) && in.Integer(e.ReferenceNumber);
    });
}

std::vector<SkinPermeationEntry> ParseSkinPermeationData(const QByteArray& bytes)
{
    return ParseRecords<SkinPermeationEntry>(bytes, [](RecordReader& in, SkinPermeationEntry& e) {
        return in.Integer(e.EntryNumber) && in.Text(e.Drug) && in.Number(e.MolecularWeight)
               && in.Text(e.PartitionOW) && in.Line(e.Skin) && in.Line(e.FormulationInfo) && in.Number(e.Dsc)
               && in.Number(e.Dvs) && in.Number(e.Kscvs) && in.Number(e.Cs) && in.Integer(e.ReferenceNumber);
    });
}

std::vector<PkDataEntry> ParsePkData(const QByteArray& bytes)
{
    return ParseRecords<PkDataEntry>(bytes, [](RecordReader& in, PkDataEntry& e) {
        if (!(in.Integer(e.EntryNumber) && in.Text(e.Drug) && in.Line(e.Subject) && in.Line(e.Administration)))
            return false;
        for (double* value : {&e.V1, &e.V2, &e.V3, &e.K10, &e.K12, &e.K21, &e.K13, &e.K31}) {
            if (!in.Number(*value))
                return false;
        }
        return in.Integer(e.ReferenceNumber);
    });
}

std::vector<LiteratureReference> ParseReferences(const QByteArray& bytes)
{
    return ParseRecords<LiteratureReference>(bytes, [](RecordReader& in, LiteratureReference& r) {
        return in.Integer(r.ReferenceNumber) && in.Line(r.Reference) && in.Line(r.Note);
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
    return value > 0 ? FormatLocaleDouble(value, kFmtExponent, decimalSeparator) : QStringLiteral("*****");
}

QString PartitionText(const QString& partitionOW)
{
    return ReadLeadingFileDouble(partitionOW.toStdString()).value_or(0.0) > 0 ? partitionOW
                                                                                : QStringLiteral("*****");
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
