/*
 * Sets the default formatting of every graph kind, and writes and reads the graph settings file, a
 * line-based text of series styles, error-bar styles and notes. Writing walks each graph kind in
 * turn. For each series it emits an escaped name line, then comma-separated integer lines taken
 * from the shared field tables SeriesLines and ErrorBarLines, and then the note lines. Reading
 * walks the same tables in the same order through a LineReader, so writer and reader stay in step
 * only while they share those tables. A read fills a scratch copy of the stored fields and commits
 * it only once every line and the end of the file check out.
 */
#include "graphsettings.h"

#include "textfile.h"

#include <QStringList>

#include <limits>
#include <variant>
#include <vector>

namespace {

// ---- Defaults ----

// Page geometry in twips at 56.7 twips per millimetre, computed in single precision as the
// stored layout is single.
constexpr float kTwipsPerMm = 56.7f;
// In twips these give a page 11907 wide and about 16839.9 high, the page on which
// DefaultPageLayout centres the graph.
constexpr float kA4WidthMm = 210;
constexpr float kA4HeightMm = 297;
constexpr qint16 kPaperA4 = 9;
constexpr qint16 kPortrait = 1;
constexpr qint16 kTrue = -1;

// Resets italic, strike-through, underline and colour along with the face, so any earlier font of
// the item is overwritten and only size and bold vary between callers.
void SetFont(GraphItem& item, qint16 size, qint16 bold)
{
    item.FontName = "Tahoma";
    item.FontSize = size;
    item.FontBold = bold;
    item.FontItalic = 0;
    item.FontStrikethru = 0;
    item.FontUnderline = 0;
    item.FontColor = 0;
}

// Worked numbers: the graph is 6804 by 5103 twips, GraphLeft (11907 - 6804) / 2 = 2551.5, GraphTop
// about 5868.45, the title 283.5 below the graph at about 11254.95, LegendLeft 7654.5, and the
// note 850.5 below the title.
GraphPageLayout DefaultPageLayout(const PrinterPage& printer)
{
    GraphPageLayout p;
    p.GraphHeight = 90 * kTwipsPerMm;
    p.GraphWidth = 120 * kTwipsPerMm;
    p.GraphLeft = (kA4WidthMm * kTwipsPerMm - p.GraphWidth) / 2;
    p.GraphTop = (kA4HeightMm * kTwipsPerMm - p.GraphHeight) / 2;
    p.TitleLeft = p.GraphLeft;
    p.TitleTop = p.GraphTop + p.GraphHeight + 5 * kTwipsPerMm;
    p.LegendLeft = p.GraphLeft + p.GraphWidth - 30 * kTwipsPerMm;
    p.LegendTop = p.GraphHeight / 2 + p.GraphTop;
    p.NoteLeft = p.TitleLeft;
    p.NoteTop = p.TitleTop + 15 * kTwipsPerMm;
    // Each field falls back on its own when the printer reports zero, so a printer that gives only
    // an orientation keeps it on A4.
    p.PaperSize = printer.PaperSize == 0 ? kPaperA4 : printer.PaperSize;
    p.Orientation = printer.Orientation == 0 ? kPortrait : printer.Orientation;
    return p;
}

// Every axis starts with zero minimum, maximum and divisions and shares the decimals and line;
// only the number style differs between callers.
void SetAxisDefaults(GraphItem& axis, qint16 numberStyle)
{
    SetFont(axis, 9, 0);
    axis.AxisMin = 0;
    axis.AxisLogMin = 0;
    axis.AxisMax = 0;
    axis.Divisions = 0;
    axis.NumberStyle = numberStyle;
    axis.Decimals = 2;
    axis.LineWidth = 1;
    axis.LineColor = 0;
}

// ---- File layout ----

// Every written line of the file holds integer fields of one GraphItem, in this order.
using IntField = std::variant<qint16 GraphItem::*, qint32 GraphItem::*>;
using IntLine = std::vector<IntField>;

// Each series takes three integer lines, of 3, 3 and 4 fields, after its name line. WriteInts and
// ReadInts both follow this table, so a field added here changes the writer, the reader and the
// file layout together.
const std::vector<IntLine>& SeriesLines()
{
    static const std::vector<IntLine> lines = {
        {&GraphItem::SeriesId, &GraphItem::Visible, &GraphItem::DataKind},
        {&GraphItem::LineStyle, &GraphItem::LineWidth, &GraphItem::LineColor},
        {&GraphItem::MarkerStyle, &GraphItem::MarkerSize, &GraphItem::MarkerForeColor, &GraphItem::MarkerBackColor},
    };
    return lines;
}

// Error bars have no name line, only three integer lines of 2, 3 and 2 fields.
const std::vector<IntLine>& ErrorBarLines()
{
    static const std::vector<IntLine> lines = {
        {&GraphItem::Visible, &GraphItem::DataKind},
        {&GraphItem::LineStyle, &GraphItem::LineWidth, &GraphItem::LineColor},
        {&GraphItem::MarkerStyle, &GraphItem::BarStyle},
    };
    return lines;
}

constexpr int kNoteTextLines = 3;  // three lines of three note texts each
constexpr int kNoteTextsPerLine = 3;

// The fields the file carries, as a unit, so a read can fill a copy and commit it whole.
struct StoredGraphFields {
    // Filled by TakeStored from the current state, so a read that fails part way has changed
    // nothing in the state.
    GraphItems SeriesStyleA;
    GraphItems SeriesStyleB;
    GraphItems SeriesStyleC;
    GraphItems ErrorBarStyle;
    GraphItems GraphNote;
};

StoredGraphFields TakeStored(const ModelState& s)
{
    // Starting from the current values means that what the file does not carry, such as the other
    // text slots of a series, keeps its value through a read.
    return {s.SeriesStyleA, s.SeriesStyleB, s.SeriesStyleC, s.ErrorBarStyle, s.GraphNote};
}

// Texts are escaped with a backslash: "\\" backslash, "\r" and "\n" line breaks, and in
// quoted texts "\"" a double quote. Raw lines need no quote escape.
QString Escape(const QString& text, bool quoted)
{
    // Example: a"b followed by a line break becomes a\"b\n when quoted and a"b\n when raw; the
    // reserve covers only text with nothing to escape.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'\r')
            out += u"\\r";
        else if (c == u'\n')
            out += u"\\n";
        else if (quoted && c == u'"')
            out += u"\\\"";
        else
            out += c;
    }
    return out;
}

// Undoes Escape on `text` from `pos`, up to the end or (when `quoted`) the closing quote.
// Sets `pos` after what was consumed; false on a dangling escape or a missing closing quote.
bool Unescape(const QString& text, qsizetype& pos, bool quoted, QString& out)
{
    // pos advances past every character read, so after a closing quote the caller carries on right
    // behind it. Any escape other than the four that Escape writes fails, and \" is accepted in
    // raw texts as well. A quoted text that reaches the end without its closing quote fails at the
    // final return.
    out.clear();
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (quoted && c == u'"')
            return true;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape.
        if (pos >= text.size())
            return false;
        const QChar e = text[pos++];
        if (e == u'\\' || e == u'"')
            out += e;
        else if (e == u'r')
            out += u'\r';
        else if (e == u'n')
            out += u'\n';
        else
            return false;
    }
    return !quoted;
}

// Fields are written in table order as decimal numbers joined by commas with no blanks; for
// example the values 2, -1 and 0 give 2,-1,0.
QString WriteInts(const GraphItem& item, const IntLine& fields)
{
    QStringList items;
    for (const IntField& f : fields)
        std::visit([&](auto member) { items << QString::number(item.*member); }, f);
    return items.join(u',');
}

// Writes Text[first] to Text[first + 2], each quoted and escaped, so a comma inside a text stays
// within its quotes; first is 0, 3 or 6.
QString WriteTexts(const GraphItem& item, int first)
{
    QStringList items;
    for (int t = first; t < first + kNoteTextsPerLine; ++t)
        items << u'"' + Escape(item.Text[t], true) + u'"';
    return items.join(u',');
}

// Blanks around the token are allowed. The value is parsed as 64-bit and checked against the range
// of T, so 40000 fails for a qint16 field instead of wrapping, and value is left unchanged on
// failure.
template <class T> bool ParseInt(const QString& token, T& value)
{
    bool ok = false;
    const qlonglong v = token.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        return false;
    value = T(v);
    return true;
}

bool ReadInts(const QString& line, const IntLine& fields, GraphItem& item)
{
    const QStringList tokens = line.split(u',');
    // The token count must match the table exactly; a line with one field more or less is
    // malformed, not padded or cut.
    if (tokens.size() != qsizetype(fields.size()))
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool ok =
            std::visit([&](auto member) { return ParseInt(tokens[qsizetype(i)], item.*member); }, fields[i]);
        if (!ok)
            return false;
    }
    return true;
}

// Blanks are allowed before and after each quoted text and around the commas, as in "a" , "b","c"
// followed by blanks; after the third text only blanks may follow.
bool ReadTexts(const QString& line, GraphItem& item, int first)
{
    qsizetype pos = 0;
    for (int t = first; t < first + kNoteTextsPerLine; ++t) {
        while (pos < line.size() && line[pos] == u' ')
            ++pos;
        if (pos >= line.size() || line[pos] != u'"')
            return false;
        ++pos;
        if (!Unescape(line, pos, true, item.Text[t]))
            return false;
        while (pos < line.size() && line[pos] == u' ')
            ++pos;
        const bool last = t == first + kNoteTextsPerLine - 1;
        if (last)
            return pos == line.size();
        if (pos >= line.size() || line[pos] != u',')
            return false;
        ++pos;
    }
    return true;
}

// Reads the lines of the file in order; each Take fails once the lines run out.
class LineReader {
public:
    // Keeps a reference to the lines, which must outlive the reader.
    explicit LineReader(const QStringList& lines) : m_lines(lines) {}
    bool Take(QString& line)
    {
        if (m_next >= m_lines.size())
            return false;
        line = m_lines[m_next++];
        return true;
    }
    // True when only empty lines are left.
    bool AtEnd() const
    {
        // Trailing empty lines, such as one left by a final line break, do not make a file
        // malformed; any other line after the last note does.
        for (qsizetype i = m_next; i < m_lines.size(); ++i)
            if (!m_lines[i].isEmpty())
                return false;
        return true;
    }
    // Counts the lines taken, which is the 1-based number of the last line handed out; after a
    // Take past the end it equals the line count.
    qsizetype LineNumber() const { return m_next; }

private:
    const QStringList& m_lines;
    qsizetype m_next = 0;
};

// The name line is read raw up to its end, so it may hold commas and quotes; only backslash
// escapes are undone.
bool ReadSeries(LineReader& in, GraphItem& s)
{
    QString line;
    qsizetype pos = 0;
    if (!in.Take(line) || !Unescape(line, pos, false, s.Text[0]))
        return false;
    for (const IntLine& fields : SeriesLines())
        if (!in.Take(line) || !ReadInts(line, fields, s))
            return false;
    return true;
}

bool ReadErrorBar(LineReader& in, GraphItem& e)
{
    QString line;
    for (const IntLine& fields : ErrorBarLines())
        if (!in.Take(line) || !ReadInts(line, fields, e))
            return false;
    return true;
}

// The first line holds DataKind as a single integer; the next three lines of three quoted texts
// each fill Text[0] to Text[8].
bool ReadNote(LineReader& in, GraphItem& n)
{
    QString line;
    if (!in.Take(line) || !ParseInt(line, n.DataKind))
        return false;
    for (int l = 0; l < kNoteTextLines; ++l)
        if (!in.Take(line) || !ReadTexts(line, n, l * kNoteTextsPerLine))
            return false;
    return true;
}

}  // namespace

void SetGraphDefaults(ModelState& state, const PrinterPage& printer)
{
    // Indexed by graph kind, one entry per kind; kinds 2 and 4 share a title.
    static const char* const kTitles[kGraphKindCount] = {
        "Cumulative Amount of Drug Permeated/Released",
        "Blood Concentration Following Transdermal/IV/Oral Administration",
        "Drug Distribution Profile in Skin",
        "Pharmacodynamic Profile",
        "Drug Distribution Profile in Skin",
    };
    static const char* const kYLabels[kGraphKindCount] = {
        "Cumulative Amount", "Blood Concentration", "Drug Concentration", "Pharmacologic Effect", "Drug Concentration",
    };

    // Every kind gets its own copy of the same layout, worked out from the one printer page.
    for (int i = 0; i < kGraphKindCount; ++i)
        state.GraphLayout[i] = DefaultPageLayout(printer);

    for (int i = 0; i < kGraphKindCount; ++i) {
        state.GraphTitle[i].Text[0] = kTitles[i];
        SetFont(state.GraphTitle[i], 10, kTrue);
    }

    for (int i = 0; i < kGraphKindCount; ++i) {
        state.GraphXLabel[i].Text[0] = "Time [h]";
        SetFont(state.GraphXLabel[i], 9, kTrue);
    }
    // These overrides run after the loop that gave every X label the time caption, so kind 4 ends
    // with Depth instead. Kind 3 also gets two more captions, in Text[1] and Text[2].
    state.GraphXLabel[3].Text[1] = "Blood Concentration";
    state.GraphXLabel[3].Text[2] = "Effect Site Concentration";
    state.GraphXLabel[4].Text[0] = "Depth";

    for (int i = 0; i < kGraphKindCount; ++i) {
        state.GraphYLabel[i].Text[0] = kYLabels[i];
        SetFont(state.GraphYLabel[i], 9, kTrue);
    }
    state.GraphYLabel[3].Text[1] = "Effect Site Concentration";

    state.LayerLabel.Text[0] = "TTS";
    state.LayerLabel.Text[1] = "S.C.";
    state.LayerLabel.Text[2] = "V.S.";
    state.LayerLabel.Text[3] = "Skin";
    SetFont(state.LayerLabel, 9, kTrue);

    // Decimal numbers on the time axes, exponents on concentration axes and on depth.
    for (int i = 0; i < kGraphKindCount; ++i)
        SetAxisDefaults(state.GraphXAxis[i], 1);
    // Set after the X axis loop, which gave every X axis style 1, so kind 4 takes style 2 as the Y
    // axes do.
    state.GraphXAxis[4].NumberStyle = 2;
    state.GraphXAxis[4].Decimals = 2;
    for (int i = 0; i < kGraphKindCount; ++i)
        SetAxisDefaults(state.GraphYAxis[i], 2);

    // Only the line of the layer axis is set; its font and range are left as they were.
    state.LayerAxis.LineWidth = 1;
    state.LayerAxis.LineColor = 0;

    for (int i = 0; i < kGraphKindCount; ++i) {
        GraphItem& legend = state.GraphLegend[i];
        legend.Visible = 1;
        legend.LineStyle = 1;
        SetFont(legend, 9, 0);
    }
    // The loops above showed every legend and note, so the hidden ones are switched off after
    // them.
    state.GraphLegend[2].Visible = 0;

    for (int i = 0; i < kGraphKindCount; ++i) {
        GraphItem& note = state.GraphNote[i];
        note.Visible = 1;
        note.LineStyle = 0;
        SetFont(note, 9, 0);
    }
    state.GraphNote[2].Visible = 0;
    state.GraphNote[3].Visible = 0;

    // With red in the low byte these are 16711935, 16711680 and 255; both line sets of a layer
    // share its colour.
    constexpr qint32 kLayerColours[3] = {Rgb(255, 0, 255), Rgb(0, 0, 255), Rgb(255, 0, 0)};
    for (int layer = 0; layer < 3; ++layer) {
        GraphItem& line = state.SkinLineStyle[layer];
        line.LineStyle = 1;
        line.LineStyle2 = 1;
        line.LineWidth = 1;
        line.LineWidth2 = 1;
        line.LineColor = kLayerColours[layer];
        line.LineColor2 = kLayerColours[layer];
    }

    state.GraphLayoutPass.fill(0);
}

// Lines go out kind by kind. Each kind gets a raw name line and three integer lines for each of
// its three series, then three error-bar lines, then the note's DataKind and three text lines: 19
// lines per kind. ReadGraphSettingsFile expects exactly this order.
QByteArray GraphSettingsFileBytes(const ModelState& state)
{
    QStringList lines;
    for (int i = 0; i < kGraphKindCount; ++i) {
        for (const GraphItems* styles : {&state.SeriesStyleA, &state.SeriesStyleB, &state.SeriesStyleC}) {
            const GraphItem& s = (*styles)[i];
            // Series names are written unquoted; ReadSeries reads them to the end of the line.
            lines << Escape(s.Text[0], false);
            for (const IntLine& fields : SeriesLines())
                lines << WriteInts(s, fields);
        }
        for (const IntLine& fields : ErrorBarLines())
            lines << WriteInts(state.ErrorBarStyle[i], fields);
        const GraphItem& note = state.GraphNote[i];
        lines << QString::number(note.DataKind);
        for (int l = 0; l < kNoteTextLines; ++l)
            lines << WriteTexts(note, l * kNoteTextsPerLine);
    }
    return TextFileBytes(lines);
}

bool WriteGraphSettingsFile(const QString& path, const ModelState& state, QString* error)
{
    return SaveFileBytesAtomic(path, GraphSettingsFileBytes(state), error);
}

bool ReadGraphSettingsFile(const QString& path, ModelState& state, QString* error)
{
    QStringList lines;
    // A file that cannot be read fails with the reason ReadTextFileLines gives, before the state
    // is touched.
    if (!ReadTextFileLines(path, lines, error))
        return false;

    StoredGraphFields scratch = TakeStored(state);
    LineReader in(lines);
    bool ok = true;
    // Testing ok in the loop condition stops at the first bad record, so LineNumber then names the
    // line where reading failed.
    for (int i = 0; ok && i < kGraphKindCount; ++i) {
        ok = ReadSeries(in, scratch.SeriesStyleA[i]) && ReadSeries(in, scratch.SeriesStyleB[i])
             && ReadSeries(in, scratch.SeriesStyleC[i]) && ReadErrorBar(in, scratch.ErrorBarStyle[i])
             && ReadNote(in, scratch.GraphNote[i]);
    }
    // Lines left after the last kind make the file malformed, unless they are all empty.
    if (ok && !in.AtEnd())
        ok = false;
    if (!ok) {
        if (error)
            *error = QStringLiteral("Malformed graph settings at line %1 of %2.").arg(in.LineNumber()).arg(path);
        return false;
    }
    // Committed only here, after the whole file has read.
    state.SeriesStyleA = std::move(scratch.SeriesStyleA);
    state.SeriesStyleB = std::move(scratch.SeriesStyleB);
    state.SeriesStyleC = std::move(scratch.SeriesStyleC);
    state.ErrorBarStyle = std::move(scratch.ErrorBarStyle);
    state.GraphNote = std::move(scratch.GraphNote);
    return true;
}
