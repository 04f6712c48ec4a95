#include "printjob.h"

#include "captions.h"
#include "modelstate.h"
#include "parameterlist.h"
#include "paths.h"
#include "resulttables.h"

#include <QLocale>

#include <algorithm>
#include <functional>

namespace {

// Text of the page head and the table fonts.
constexpr char kHeadFace[] = "Tahoma";
constexpr char kCaseFace[] = "MS UI Gothic";
constexpr int kTextSize = 9;
constexpr int kCaseSize = 10;
constexpr int kDistributionSize = 8;

// Line position rule: line n lies n x h + 16 mm from the top; a line that would end below
// the page's height less 15 mm begins a new page.
constexpr float kFirstLineMm = 16;
constexpr float kRuleMm = 15;

// Right ends of the four cells of a table line, and the step between distribution columns.
constexpr float kCellX[4] = {35, 65, 95, 125};
constexpr float kDistributionStep = 22;
constexpr float kDistributionCaptionX = 25;

// Cells of a table line: the column of the text table to print, or -1 for an empty cell.
using CellColumns = std::array<int, 4>;

// Prints the text of a case. It is also the report printer that the page head and the
// parameter list write their lines to, so a page it begins for a line that does not fit
// repeats the page head and the column headings of the table being printed.
class CaseTextPrinter : public ReportPrinter {
public:
    CaseTextPrinter(PrintSurface& page, ModelState& state, const TextPrintRequest& request)
        : m_page(page), m_state(state), m_request(request)
    {
    }

    int Print();

    float TextHeight(const QString& text) override { return m_page.TextHeight(text); }
    void PrintText(float x, float y, const QString& text) override { m_page.PrintText(x, y, text); }
    void NewPage() override { m_page.NewPage(); }
    // A new page whose top repeats the page head, an empty line and the headings of the table
    // being printed; the line that did not fit goes on below them.
    qint16 ContinuePage(qint16 row) override;

private:
    void PageHeader();
    void EmptyLine() { ++m_row; }
    // The font of the following texts, kept to be put back after a repeated head.
    void SetFace(const char* face);
    void SetSize(int points);
    // Advances the line counter and gives the y of the new line (mm), continuing on a new page
    // when it does not fit. A line never starts above the bottom of the line printed before
    // it: after lines in a larger font (the case lines of the page head) the line count alone
    // would put a line in a smaller font over them.
    float NextLine();
    // One table line of `table` (column, line); a line the table does not hold is skipped
    // without advancing the counter.
    void TableRow(const Array2D<QString>& table, int line, const CellColumns& columns);
    // Line 0 (the column heads), then lines 1 to `last`; every page the table runs on to
    // repeats line 0 after `title` (a line of its own, when not empty).
    void Table(const Array2D<QString>& table, int last, const CellColumns& columns, const QString& title = QString());
    void TextRow(const std::array<QString, 4>& cells);
    void TextAt(float x, float y, int size, const QString& text);
    void TextRightAligned(float x, float y, int size, const QString& text);
    void Rule(float x1, float y1, float x2, float y2);

    void SimulationSections();
    void DistributionBlocks();
    bool DistributionRow(int line, const DistributionBlock& block, float x0);
    void ObservedData();

    PrintSurface& m_page;
    ModelState& m_state;
    const TextPrintRequest& m_request;
    qint16 m_row = 0;
    float m_lastBottom = 0;  // bottom of the last line on this page, mm before the shift
    int m_sections = 0;
    QString m_face;
    int m_size = kTextSize;
    // The column headings of the table being printed, repeated under the head of every page
    // it runs on to; none between tables.
    std::function<void()> m_headings;
    // While a page head or headings are printed, lines stay on their page: a head too high
    // for the page would otherwise ask for pages without end.
    bool m_holding = false;
};

int CaseTextPrinter::Print()
{
    // The report lines of the page head and the parameter list break their pages by the
    // program's page height; a job on another state sets both.
    for (ModelState* state : {&m_state, &Model()}) {
        state->PrintPageWidth = m_page.PageWidth();
        state->PrintPageHeight = m_page.PageHeight();
    }
    SetFace(kHeadFace);
    SetSize(kTextSize);
    const ReportPrinterBinding bound(this);
    if (m_state.DataType == 0) {
        SimulationSections();
    } else if (m_state.DataType >= 1 && m_state.DataType <= 5) {
        PageHeader();
        EmptyLine();
        ObservedData();
        ++m_sections;
    }
    return m_sections;
}

void CaseTextPrinter::SimulationSections()
{
    WriteSimulationPrintCopies(m_state, m_request.DistributionDrug);
    const PrintSections available = AvailableSections(m_state);
    for (int s = 0; s < kPrintSectionCount; ++s) {
        if (!m_request.Sections[std::size_t(s)] || !available[std::size_t(s)])
            continue;
        if (m_sections > 0)
            m_page.NewPage();
        m_headings = nullptr;
        PageHeader();
        EmptyLine();
        switch (s) {
        case kPrintParameters:
            // The list breaks its own pages, through ContinuePage; the section ends with it.
            WriteParameterList(kReportToPrinter, m_row, m_state);
            m_lastBottom = 0;
            break;
        case kPrintAmount:
        case kPrintBlood: {
            const int first = s == kPrintAmount ? 1 : 2;
            const bool metabolism = m_state.ModelChoice.Metabolism != 0;
            const bool drugC = metabolism && m_state.MetabolismParams.HasDrugC == 1;
            Table(m_state.ResultTextTable, m_state.LastTimeIndex + 1,
                  {0, first, metabolism ? first + 2 : -1, drugC ? first + 4 : -1});
            break;
        }
        case kPrintDistribution:
            DistributionBlocks();
            break;
        case kPrintPharmacodynamics:
            Table(m_state.ResultTextTable, m_state.LastTimeIndex + 1,
                  m_state.PdParams.PkPdModel != 0 ? CellColumns{0, 7, 8, -1} : CellColumns{0, 8, -1, -1});
            break;
        default:
            break;
        }
        ++m_sections;
    }
}

void CaseTextPrinter::SetFace(const char* face)
{
    m_face = QString::fromLatin1(face);
    m_page.SetFontFace(m_face);
}

void CaseTextPrinter::SetSize(int points)
{
    m_size = points;
    m_page.SetFontSize(points);
}

void CaseTextPrinter::PageHeader()
{
    const bool holding = m_holding;
    m_holding = true;
    Rule(kRuleMm, kRuleMm, m_page.PageWidth() - kRuleMm, kRuleMm);
    m_row = -1;
    WriteReportLine(kReportToPrinter, m_row, ProgramCaption() + QStringLiteral(" - Output"), QString());
    ++m_row;
    const QLocale english = QLocale::c();
    const QString stamp = english.toString(m_request.Printed.date(), QStringLiteral("yyyy-MM-dd, ddd"))
                          + QStringLiteral("., ") + m_request.Printed.time().toString(QStringLiteral("HH:mm:ss"));
    WriteReportLine(kReportToPrinter, m_row, stamp, QString());
    SetFace(kCaseFace);
    SetSize(kCaseSize);
    ++m_row;
    WriteReportLine(kReportToPrinter, m_row, StripTxtExtension(m_request.CaseTabName), QString());
    WriteReportLine(kReportToPrinter, m_row, m_state.CaseComment, QString());
    const float h = m_page.TextHeight(QStringLiteral("0"));
    m_lastBottom = static_cast<float>(m_row) * h + kFirstLineMm + h;
    SetFace(kHeadFace);
    SetSize(kTextSize);
    m_holding = holding;
}

qint16 CaseTextPrinter::ContinuePage(qint16 row)
{
    if (m_holding)
        return row;
    m_holding = true;
    // The table goes on in the font it is printed in; the head's own lines 0 and 2 take it too,
    // as at the top of a section.
    const QString face = m_face;
    const int size = m_size;
    m_page.NewPage();
    PageHeader();
    EmptyLine();
    if (m_headings)
        m_headings();
    m_face = face;
    m_page.SetFontFace(face);
    SetSize(size);
    m_holding = false;
    return qint16(m_row + 1);
}

float CaseTextPrinter::NextLine()
{
    ++m_row;
    const float h = m_page.TextHeight(QStringLiteral("0"));
    float y = std::max(static_cast<float>(m_row) * h + kFirstLineMm, m_lastBottom);
    if (y > m_state.PrintPageHeight - kRuleMm) {
        m_row = ContinuePage(m_row);
        y = std::max(static_cast<float>(m_row) * h + kFirstLineMm, m_lastBottom);
    }
    m_lastBottom = y + h;
    return y;
}

void CaseTextPrinter::TableRow(const Array2D<QString>& table, int line, const CellColumns& columns)
{
    if (line < 0 || std::size_t(line) >= table.Extent1())
        return;
    std::array<QString, 4> cells;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (columns[c] < 0)
            continue;
        if (std::size_t(columns[c]) >= table.Extent0())
            return;
        cells[c] = table(std::size_t(columns[c]), std::size_t(line));
    }
    TextRow(cells);
}

void CaseTextPrinter::Table(const Array2D<QString>& table, int last, const CellColumns& columns, const QString& title)
{
    const auto headings = [this, &table, columns, title] {
        if (!title.isEmpty())
            TextRow({QString(), QString(), title, QString()});
        TableRow(table, 0, columns);
    };
    // Headings that do not fit the page begin the next one under its head, once.
    m_headings = nullptr;
    headings();
    m_headings = headings;
    for (int line = 1; line <= last; ++line)
        TableRow(table, line, columns);
    m_headings = nullptr;
}

void CaseTextPrinter::TextRow(const std::array<QString, 4>& cells)
{
    const float y = NextLine();
    for (std::size_t c = 0; c < cells.size(); ++c)
        TextRightAligned(kCellX[c], y, kTextSize, cells[c]);
}

void CaseTextPrinter::TextAt(float x, float y, int size, const QString& text)
{
    SetSize(size);
    m_page.PrintText(x - kPrintShiftMm, y - kPrintShiftMm, text);
}

void CaseTextPrinter::TextRightAligned(float x, float y, int size, const QString& text)
{
    SetSize(size);
    m_page.PrintText(x - m_page.TextWidth(text) - kPrintShiftMm, y - kPrintShiftMm, text);
}

void CaseTextPrinter::Rule(float x1, float y1, float x2, float y2)
{
    m_page.Rule(x1 - kPrintShiftMm, y1 - kPrintShiftMm, x2 - kPrintShiftMm, y2 - kPrintShiftMm);
}

void CaseTextPrinter::DistributionBlocks()
{
    const Array2D<QString>& table = m_state.DistributionTextTable;
    const bool transposed = m_state.DistributionTransposed == 1;
    const int lastColumn = transposed ? m_state.DistributionLastLine - 2 : m_state.LastTimeIndex;
    const int lastLine = transposed ? m_state.LastTimeIndex + 2 : m_state.DistributionLastLine + 1;
    const float x0 = transposed ? 40 : 25;
    const float x1 = transposed ? 65 : 50;
    // The table is (line, column); a table without its heading line has nothing to print.
    if (table.Extent0() == 0 || table.Extent1() < 2 || lastColumn < 0)
        return;
    int first = 0;
    for (;;) {
        const DistributionBlock block = NextDistributionBlock(first, lastColumn, x1, m_state.PrintPageWidth);
        // The heading: the caption, then line 0 of the table; every page the block runs on to
        // repeats it.
        const auto heading = [this, block, x0] {
            SetSize(kDistributionSize);
            const float y = NextLine();
            TextAt(kDistributionCaptionX, y, kDistributionSize,
                   QStringLiteral("Drug Distribution in Skin/Matrix ") + ConcUnitNameCm3[m_state.SkinConcUnit]);
            DistributionRow(0, block, x0);
        };
        m_headings = nullptr;
        heading();
        m_headings = heading;
        for (int line = 1; line <= lastLine; ++line)
            DistributionRow(line, block, x0);
        m_headings = nullptr;
        EmptyLine();
        if (block.Last >= lastColumn)
            break;
        first = block.Last + 1;
    }
}

bool CaseTextPrinter::DistributionRow(int line, const DistributionBlock& block, float x0)
{
    const Array2D<QString>& table = m_state.DistributionTextTable;
    const std::size_t lastTableColumn = std::size_t(block.Last) + 2;
    if (line < 0 || std::size_t(line) >= table.Extent0() || lastTableColumn >= table.Extent1())
        return false;
    const float y = NextLine();
    const std::size_t row = std::size_t(line);
    TextRightAligned(x0, y, kDistributionSize, table(row, 0));
    TextRightAligned(block.X1, y, kDistributionSize, table(row, 1));
    for (int d = block.First; d <= block.Last; ++d)
        TextRightAligned(DistributionColumnX(block, d), y, kDistributionSize, table(row, std::size_t(d) + 2));
    return true;
}

void CaseTextPrinter::ObservedData()
{
    constexpr CellColumns kMeanColumns{0, 1, 2, -1};
    Table(m_state.ResultTextTable, m_state.LastTimeIndex + 1, kMeanColumns, ObservedDataTitle(m_state));
    if (m_state.DataType == 1 && m_state.AnalysisLayers != 0) {
        EmptyLine();
        Table(m_state.StrippedTextTable, m_state.DataCount2 + 1, kMeanColumns, ObservedDataTitle(m_state, true));
    }
}

}  // namespace

PrintSections AvailableSections(const ModelState& s)
{
    const bool simulation = s.CaseMode == 0;
    PrintSections available{};
    available[kPrintParameters] = simulation;
    available[kPrintAmount] = true;
    available[kPrintBlood] = simulation && s.SkinParams.Condition == 0;
    available[kPrintDistribution] = simulation;
    available[kPrintPharmacodynamics] = simulation && s.ModelChoice.Pharmacodynamics == 1;
    return available;
}

bool CaseHasTextToPrint(const ModelState& s, const PrintSections& sections)
{
    if (s.DataType >= 1 && s.DataType <= 5)
        return true;
    if (s.DataType != 0)
        return false;
    const PrintSections available = AvailableSections(s);
    for (int i = 0; i < kPrintSectionCount; ++i)
        if (sections[std::size_t(i)] && available[std::size_t(i)])
            return true;
    return false;
}

QString ObservedDataTitle(const ModelState& s, bool stripped)
{
    switch (s.DataType) {
    case 1:
        if (s.AnalysisLayers == 0)
            return QStringLiteral("In Vitro Skin Permeation");
        return stripped ? QStringLiteral("In Vitro Skin Permeation (Stripped Skin)")
                        : QStringLiteral("In Vitro Skin Permeation (Intact Skin)");
    case 2:
        return QStringLiteral("In Vitro Matrix Release");
    case 3:
        return s.PkRoute == 0 ? QStringLiteral("Pharmacokinetics (Transdermal)")
                              : QStringLiteral("Pharmacokinetics (Intravenous/Oral)");
    case 4:
        return QStringLiteral("Drug Distribution in Skin");
    case 5:
        return QStringLiteral("Pharmacodynamics");
    default:
        return QString();
    }
}

float DistributionColumnX(const DistributionBlock& block, int index)
{
    return block.X1 + kDistributionStep * float(index - block.First + 1);
}

DistributionBlock NextDistributionBlock(int first, int lastColumn, float x1, float pageWidth)
{
    DistributionBlock block{first, first, x1};
    while (block.Last < lastColumn && DistributionColumnX(block, block.Last) <= pageWidth - kRuleMm)
        ++block.Last;
    return block;
}

int PrintCaseText(PrintSurface& page, ModelState& state, const TextPrintRequest& request)
{
    return CaseTextPrinter(page, state, request).Print();
}
