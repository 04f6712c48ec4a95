/*
 * Shows pharmacokinetic parameters of drugs, read from a data file, in an entry browser whose
 * Input hands the chosen entry's eight numbers to the boxes of page 4. Parameters fixes one order
 * for these numbers, V1, V2, V3, K10, K12, K21, K13, K31, and both EntryTexts and InputEntry rely
 * on it, so the browser's columns and the page's boxes line up.
 */
#include "frmPKPDT.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "modelstate.h"
#include "numberformat.h"

namespace {

const BrowserDesign kDesign = {"frmPKPDT",
                               "Pharmacokinetic Data",
                               "Pharmacokinetic Data of Various Drugs",
                               "lstP",
                               "txtP",
                               12000,
                               7500,
                               {{"Drug:"},
                                {"Subject:", true},
                                {"Administration:", true},
                                {"V1 [L]:", false, true},
                                {"V2 [L]:", false, true},
                                {"V3 [L]:", false, true},
                                {"K10 [1/min]:", false, true},
                                {"K12 [1/min]:", false, true},
                                {"K21 [1/min]:", false, true},
                                {"K13 [1/min]:", false, true},
                                {"K31 [1/min]:", false, true},
                                {"Reference:", true},
                                {"Note:", true}},
                               11,
                               12,
                               true,
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};

// The order must match the eight numeric fields of kDesign and the boxes txt4P(0) to txt4P(7);
// reordering shifts both at once.
std::array<double, 8> Parameters(const PkDataEntry& e) { return {e.V1, e.V2, e.V3, e.K10, e.K12, e.K21, e.K13, e.K31}; }

}  // namespace

frmPKPDT::frmPKPDT(QWidget* parent) : EntryBrowser(kDesign, &ReadPkDataFile, kPkDataFile, &PkDataEntry::Drug, parent)
{
    Form_Load();
}

QStringList frmPKPDT::EntryTexts(int position) const
{
    const PkDataEntry& e = EntryAt(position);
    // The three texts come first, followed by the eight numbers, giving the thirteen fields of
    // kDesign in their listed order.
    QStringList texts = {e.Drug, e.Subject, e.Administration};
    // Each value with the digits the file gives it, however small or large.
    for (double value : Parameters(e))
        texts.append(FormatGeneralDouble(value, DecimalSeparator()));
    return texts;
}

bool frmPKPDT::InputEntry(int position)
{
    const std::array<double, 8> parameters = Parameters(EntryAt(position));
    // Volumes in L, rate constants in 1/min.
    AidValues values{{{QStringLiteral("cbo4P(0)"), 0}, {QStringLiteral("cbo4P(1)"), 1}}, {}};
    // Box i takes parameters[i], so txt4P(0) gets V1 and txt4P(7) gets K31.
    for (int i = 0; i < 8; ++i)
        values.Boxes.emplace_back(MainForm::ElementName(QStringLiteral("txt4P"), i), parameters[std::size_t(i)]);
    return HandAidValues(this, values);
}
