// Report lines: a label and a value placed in one row, either into the parameter-list grid
// of the first result page or onto a printed page. The input-parameter list and the head of
// every printed page are written through WriteReportLine.
#pragma once

#include <QString>
#include <QtGlobal>

// A label or value of a report line: a text as it is, or a number in its general text form
// (at most 15 significant digits, no trailing zeros, the user's decimal separator).
class ReportItem {
public:
    ReportItem(const QString& text) : m_text(text) {}
    ReportItem(const char* text) : m_text(QString::fromUtf8(text)) {}
    ReportItem(double number);
    ReportItem(int number);  // a plain integer: no blank, no leading zeros
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// Output targets of WriteReportLine; any other mode writes nothing.
inline constexpr qint16 kReportToGrid = 0;
inline constexpr qint16 kReportToPrinter = 1;

// Page geometry of printed lines, in millimetres of the printable area.
inline constexpr float kReportLabelX = 9;
inline constexpr float kReportValueX = 119;
inline constexpr float kReportTopMargin = 10;  // row r lies at r x h + 10
inline constexpr float kReportFitMargin = 16;  // row r fits while r x h + 16 <= height - 15
inline constexpr float kReportBottomMargin = 15;

/// @brief A page that report lines are printed on, in millimetres of its printable area.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Height in mm of `text` in the current font: the line pitch.
    virtual float TextHeight(const QString& text) = 0;
    // Prints `text` with the top of its line at y and its left end at x (mm).
    virtual void PrintText(float x, float y, const QString& text) = 0;
    // Ends the current page and starts the next.
    virtual void NewPage() = 0;
    // Ends the current page for the line of row `row`, which does not fit it, and starts the
    // next. Returns the row that line goes to on the new page: 0, unless the printer repeats a
    // head at the top of every page, below which it goes.
    virtual qint16 ContinuePage(qint16 row);
};

// The printer that mode-1 lines go to; null while no print job runs (then they go nowhere).
ReportPrinter* CurrentReportPrinter();

/// @brief Makes `printer` the current report printer for the object's lifetime (a print job
/// holds one while it prints); the previous one comes back afterwards.
class ReportPrinterBinding {
public:
    explicit ReportPrinterBinding(ReportPrinter* printer);
    ~ReportPrinterBinding();
    ReportPrinterBinding(const ReportPrinterBinding&) = delete;
    ReportPrinterBinding& operator=(const ReportPrinterBinding&) = delete;

private:
    ReportPrinter* m_previous;
};

// True when printed row `row` fits a page `pageHeight` mm high at line pitch `h` mm:
// row x h + 16 <= pageHeight - 15, worked in single precision.
bool ReportRowFits(qint16 row, float h, float pageHeight);

// Adds 1 to `row` (in every mode), then places the line in that row: mode 0 into the
// parameter-list grid (label in column 0, value in column 1), mode 1 onto the current report
// printer at the pitch of its current font, going on on a new page (ContinuePage) when the
// row does not fit Model().PrintPageHeight. Without a report printer mode 1 prints nothing.
void WriteReportLine(qint16 mode, qint16& row, const ReportItem& label, const ReportItem& value);
