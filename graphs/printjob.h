// The printed text of a case: a page head at the top of every section, the sections of a
// simulation case (input parameters, permeation amount, blood concentration, drug distribution
// in skin, pharmacodynamics) and the observed-data table of a data-analysis case, laid out line
// by line in millimetres. The tables are printed from the text copies of the result and data
// grids; the copies of a simulation case are made anew from the case when it is printed.
#pragma once

#include "reportline.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <array>

struct ModelState;

/// Millimetres that the text printers take off every position: the unprintable border a
/// printer's page origin lies inside the sheet. A PDF page, which has no such border, gets one
/// of this width, so that text stands where it would on paper.
inline constexpr float kPrintShiftMm = 6;

/// @brief A page of text in millimetres of its printable area: report lines (ReportPrinter)
/// and what the tables and rules need besides.
class PrintSurface : public ReportPrinter {
public:
    /// The typeface of the following texts (mapped to an installed one by the surface).
    virtual void SetFontFace(const QString& face) = 0;
    /// The size in points of the following texts.
    virtual void SetFontSize(int points) = 0;
    /// Width in mm of `text` in the current font.
    virtual float TextWidth(const QString& text) = 0;
    /// A thin line between two points (mm) in the button-face colour.
    virtual void Rule(float x1, float y1, float x2, float y2) = 0;
    /// Printable width and height of the page in mm.
    virtual float PageWidth() const = 0;
    virtual float PageHeight() const = 0;
};

/// The section boxes of the print dialog, in their order.
enum PrintSection {
    kPrintParameters,
    kPrintAmount,
    kPrintBlood,
    kPrintDistribution,
    kPrintPharmacodynamics,
    kPrintSectionCount
};
using PrintSections = std::array<bool, kPrintSectionCount>;

/// The sections that can be printed for the case of `state` (a simulation case): input
/// parameters and drug distribution for a simulation, blood concentration also only in vivo,
/// pharmacodynamics only with that option; the permeation amount always.
PrintSections AvailableSections(const ModelState& state);

/// @brief What a text print job prints besides the case itself.
struct TextPrintRequest {
    PrintSections Sections{};     // simulation sections to print
    QString CaseTabName;          // the name stored with the selected case tab
    QDateTime Printed;            // date and time in the page heads
    qint16 DistributionDrug = 0;  // drug of the distribution table: 0 A, 1 B, 2 C
};

/// The title of the observed-data table of data type `dataType` (1 to 5) and, for in vitro
/// skin permeation analysed in two layers, `stripped` true: of the stripped-skin table.
QString ObservedDataTitle(const ModelState& state, bool stripped = false);

/// @brief Data columns of one block of the distribution table: first and last, and the x in
/// mm at which each stands (right-aligned).
struct DistributionBlock {
    int First = 0;
    int Last = 0;
    float X1 = 0;  // x of the column before the first data column
};

/// The x in mm (right end) of data column `index` of a block beginning at `block.First`:
/// X1 + 22 x (index - First + 1).
float DistributionColumnX(const DistributionBlock& block, int index);

/// The block that starts at data column `first`: the first column always, each further one
/// while the previous one stands at most at `pageWidth` - 15 mm and the table has one.
DistributionBlock NextDistributionBlock(int first, int lastColumn, float x1, float pageWidth);

/// True when PrintCaseText has something to print for the case of `state`: a data-analysis
/// case (data types 1 to 5), or a simulation case with a chosen section that it has.
bool CaseHasTextToPrint(const ModelState& state, const PrintSections& sections);

/// Prints the text of the case in `state` on `page`: for a simulation case (DataType 0) the
/// sections of `request`, for a data-analysis case (1 to 5) its observed-data table. Sets
/// PrintPageWidth and PrintPageHeight from the page. Returns the number of sections printed;
/// 0 when nothing was printed (no section chosen, or a data type without a table).
int PrintCaseText(PrintSurface& page, ModelState& state, const TextPrintRequest& request);
