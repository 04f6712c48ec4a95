/*
 * Holds the caption rows that the CaptionTable objects view, the series palette and the preview
 * font settings, and builds the program captions from a major and a minor number. Each table is a
 * constinit object over a constexpr array of string views, so it is ready before any code runs.
 * Its operator[] reads a row by index and turns an index outside the table into empty text.
 * LoadDisplayResources copies the number formats and the two preview fonts into the model state,
 * and SeriesColor walks the palette cyclically.
 */
#include "captions.h"

#include "graphsettings.h"
#include "modelstate.h"
#include "numberformat.h"

namespace {

// Rows come in pairs per vehicle kind: the even row is the skin 2-layer form and the odd row the
// 1-layer form of the same vehicle.
constexpr QStringView kModelTypeName[] = {
    u"Skin 2-Layer Model",
    u"Skin 1-Layer Model",
    u"Drug Dissolved Matrix/Skin 2-Layer Model",
    u"Drug Dissolved Matrix/Skin 1-Layer Model",
    u"Drug Dispersed Matrix/Skin 2-Layer Model",
    u"Drug Dispersed Matrix/Skin 1-Layer Model",
    u"Vehicle Compartment/Skin 2-Layer Model",
    u"Vehicle Compartment/Skin 1-Layer Model",
};
constexpr QStringView kOptionName[] = {
    u"", u"Skin Binding ", u"Skin Metabolism (Prodrug) ", u"Iontophoresis ", u"Pharmacodynamics ",
};
constexpr QStringView kTimeUnitName[] = {u"[h]", u"[min]"};
constexpr QStringView kLengthUnitName[] = {u"[cm]", u"[mm]", u"[mcm]"};
// Same index order as kConcUnitName, so one unit index reads either table; each row here also
// shows the equal per-cm3 form.
constexpr QStringView kConcUnitNameCm3[] = {
    u"[g/mL]([g/cm3])",
    u"[mg/mL]([mg/cm3])",
    u"[mcg/mL]([mcg/cm3])",
};
constexpr QStringView kConcUnitName[] = {u"[g/mL]", u"[mg/mL]", u"[mcg/mL]"};
constexpr QStringView kVolumeUnitName[] = {u"[L]", u"[mL]"};
constexpr QStringView kRateUnitName[] = {u"[1/h]", u"[1/min]", u"[1/s]"};
constexpr QStringView kAreaAmountUnitName[] = {u"[mg/cm2]", u"[mcg/cm2]", u"[ng/cm2]"};
// kAucUnitName follows the same index order, each row being the matching concentration times
// hours, so BloodConcUnit 1 reads "[mcg/mL]" here and "[(mcg/mL)*h]" there.
constexpr QStringView kBloodConcUnitName[] = {u"[mg/mL]", u"[mcg/mL]", u"[ng/mL]", u"[pg/mL]"};
constexpr QStringView kAucUnitName[] = {
    u"[(mg/mL)*h]",
    u"[(mcg/mL)*h]",
    u"[(ng/mL)*h]",
    u"[(pg/mL)*h]",
};
constexpr QStringView kAmountUnitName[] = {u"[mg]", u"[mcg]", u"[ng]", u"[pg]"};
constexpr QStringView kBindingSchemeName[] = {u"Langmuir Type", u"Freundlich Type"};
constexpr QStringView kMetabolismKineticsName[] = {
    u"Michaelis-Menten Kinetics",
    u"First-Order Kinetics",
};
constexpr QStringView kEnzymeDistributionName[] = {u"Uniform Distribution", u"Convex Distribution"};
constexpr QStringView kInhibitionName[] = {
    u"No Inhibition",
    u"Competitive",
    u"Uncompetitive",
    u"Noncompetitive",
};
// Both rows open with a blank and a parenthesis because they follow other text.
constexpr QStringView kPotentialModeName[] = {u" (constant)", u" (decline with time)"};
constexpr QStringView kPkPdModelName[] = {
    u"Direct Response Model",
    u"Effect Compartment Model",
    u"Indirect Response Model",
};
constexpr QStringView kPdEquationName[] = {
    u"Linear Model",
    u"Log-Linear Model",
    u"(Sigmoid) Emax Model",
    u"Inhibitory (Sigmoid) Emax Model",
};
constexpr QStringView kJuskoModelName[] = {
    u"Jusko Model I: Inhibition-k(in)",
    u"Jusko Model II: Inhibition-k(out)",
    u"Jusko Model III: Stimulation-k(in)",
    u"Jusko Model IV: Stimulation-k(out)",
};
constexpr QStringView kDataTypeName[] = {
    u"Simulation",
    u"In Vitro Skin Permeation",
    u"In Vitro Matrix Release",
    u"Pharmacokinetics",
    u"Drug Distribution in Skin",
    u"Pharmacodynamics",
    u"Pharmacokinetics (Transdermal)",
    u"Pharmacokinetics (Intravenous/Oral)",
};
constexpr QStringView kDrugLongName[] = {
    u"Drug A (Intact Drug)",
    u"Drug B (Metabolite)",
    u"Drug C (Metabolite)",
};
constexpr QStringView kDrugName[] = {u"Drug A", u"Drug B", u"Drug C"};
constexpr QStringView kErrorTypeName[] = {u"S.D. ", u"S.E. "};
// Indexed by the printing platform's paper code; codes without a paper stay empty.
constexpr QStringView kPaperSizeName[] = {
    u"",
    u"Letter 8 1/2 x 11 in",
    u"",
    u"",
    u"",
    u"Legal 8 1/2 x 14 in",
    u"",
    u"",
    u"A3 297 x 420 mm",
    u"A4 210 x 297 mm",
    u"",
    u"A5 148 x 210 mm",
    u"B4 257 x 354 mm",
    u"B5 182 x 257 mm",
    u"",
    u"",
};
constexpr QStringView kOrientationName[] = {u"", u"Portrait", u"Landscape"};

// The array length is kSeriesColorCount, so the modulo index in SeriesColor always lands inside
// it.
constexpr qint32 kSeriesPalette[kSeriesColorCount] = {
    Rgb(255, 0, 0),    // red
    Rgb(0, 0, 255),    // blue
    Rgb(0, 128, 0),    // dark green
    Rgb(255, 0, 255),  // magenta
    Rgb(0, 255, 255),  // cyan
    Rgb(255, 128, 0),  // orange
    Rgb(128, 0, 128),  // purple
    Rgb(0, 255, 0),    // green
    Rgb(0, 0, 128),    // navy
    Rgb(128, 64, 0),   // brown
};

// The preview fonts: captions bold, scale numbers plain, both black.
void SetPreviewFont(GraphItem& item, bool bold)
{
    // The flag fields take -1 for on and 0 for off; FontColor 0 is black, all three channels being
    // zero.
    item.FontName = QStringLiteral("Tahoma");
    item.FontSize = 9;
    item.FontBold = bold ? -1 : 0;
    item.FontItalic = 0;
    item.FontStrikethru = 0;
    item.FontUnderline = 0;
    item.FontColor = 0;
}

}  // namespace

QString CaptionTable::operator[](int index) const
{
    // The negative test runs before the cast; an empty row such as paper code 2 also reads as
    // empty, so a caller cannot tell an empty row from an index outside the table.
    if (index < 0 || std::size_t(index) >= m_rows.size())
        return QString();
    // toString copies the view into a QString that the caller owns.
    return m_rows[std::size_t(index)].toString();
}

// constinit makes every table constant-initialized, so static initializers in other files can read
// them without any order of initialization mattering.
constinit const CaptionTable ModelTypeName(kModelTypeName);
constinit const CaptionTable OptionName(kOptionName);
constinit const CaptionTable TimeUnitName(kTimeUnitName);
constinit const CaptionTable LengthUnitName(kLengthUnitName);
constinit const CaptionTable ConcUnitNameCm3(kConcUnitNameCm3);
constinit const CaptionTable ConcUnitName(kConcUnitName);
constinit const CaptionTable VolumeUnitName(kVolumeUnitName);
constinit const CaptionTable RateUnitName(kRateUnitName);
constinit const CaptionTable AreaAmountUnitName(kAreaAmountUnitName);
constinit const CaptionTable BloodConcUnitName(kBloodConcUnitName);
constinit const CaptionTable AucUnitName(kAucUnitName);
constinit const CaptionTable AmountUnitName(kAmountUnitName);
constinit const CaptionTable BindingSchemeName(kBindingSchemeName);
constinit const CaptionTable MetabolismKineticsName(kMetabolismKineticsName);
constinit const CaptionTable EnzymeDistributionName(kEnzymeDistributionName);
constinit const CaptionTable InhibitionName(kInhibitionName);
constinit const CaptionTable PotentialModeName(kPotentialModeName);
constinit const CaptionTable PkPdModelName(kPkPdModelName);
constinit const CaptionTable PdEquationName(kPdEquationName);
constinit const CaptionTable JuskoModelName(kJuskoModelName);
constinit const CaptionTable DataTypeName(kDataTypeName);
constinit const CaptionTable DrugLongName(kDrugLongName);
constinit const CaptionTable DrugName(kDrugName);
constinit const CaptionTable ErrorTypeName(kErrorTypeName);
constinit const CaptionTable PaperSizeName(kPaperSizeName);
constinit const CaptionTable OrientationName(kOrientationName);

// Trace: " Time &Unit : " loses the mark to give " Time Unit : ", is trimmed to "Time Unit :",
// loses the colon to give "Time Unit " and is trimmed again to "Time Unit"; the second trim is
// what removes the blank before the colon.
QString CaptionAsName(QString caption)
{
    // Every '&' is removed, a doubled "&&" included.
    caption = caption.remove(QLatin1Char('&')).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

// %1 takes the major and %2 the minor, each as a plain integer: minor 1 gives ".1" and minor 10
// gives ".10".
QString ProgramCaption(int major, int minor)
{
    return QStringLiteral("PERM-SIM(R) Version %1.%2").arg(major).arg(minor);
}

QString ProgramFileCaption(int major, int minor) { return QStringLiteral("PERM-SIM(R) %1.%2").arg(major).arg(minor); }

QString ProgramCaption() { return ProgramCaption(PERMSIM_VERSION_MAJOR, PERMSIM_VERSION_MINOR); }

QString ProgramFileCaption() { return ProgramFileCaption(PERMSIM_VERSION_MAJOR, PERMSIM_VERSION_MINOR); }

// Element 12 gives 12 % 10 = 2, dark green. The negative test is needed because % keeps the sign,
// so -1 % 10 would index before the array.
qint32 SeriesColor(int element) { return element < 0 ? 0 : kSeriesPalette[element % kSeriesColorCount]; }

// The label font is set bold and the number font plain; both get the same face and size.
void LoadDisplayResources(ModelState& state)
{
    state.FmtExponent = kFmtExponent.toString();
    state.FmtFixed5 = kFmtFixed5.toString();
    state.FmtFixed2 = kFmtFixed2.toString();
    SetPreviewFont(state.PreviewLabelFont, true);
    SetPreviewFont(state.PreviewNumberFont, false);
}
