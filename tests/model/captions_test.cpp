/*
 * Checks the caption tables, series colours, display resources, caption-to-name conversion and
 * program captions against exact expected values. The caption tables are checked in two ways: row
 * by row against exact text, including blank rows and indexes outside a table, and then by each
 * table's Count() and which rows must not be blank. SeriesColor is checked for a ten-colour cycle
 * packed as red + 256*green + 65536*blue. LoadDisplayResources fills a ModelState with number
 * format patterns and two preview fonts. CaptionAsName and the ProgramCaption builders are checked
 * with sample captions and versions.
 */
#include "captions.h"

#include "modelstate.h"
#include "numberformat.h"

#include <gtest/gtest.h>

namespace {

// One expected caption; the table is held by reference, so rows can name tables of any length, and
// index may lie outside the table.
struct Row {
    const CaptionTable& table;
    int index;
    // UTF-16 literal, converted with QString::fromUtf16 before comparing.
    const char16_t* text;
};

// Leading and trailing spaces are part of the expected text, as in the OptionName, ErrorTypeName
// and PotentialModeName rows, so trimming any entry fails here. The last rows show that operator[]
// returns an empty caption for an index outside a table: ModelTypeName 8 is one past its last row,
// and DrugName -1 is negative.
TEST(CaptionTables, RowsAreExactIncludingBlanks)
{
    // Every row of every table, as the captions are shown.
    const Row rows[] = {
        // ModelTypeName
        {ModelTypeName, 0, u"Skin 2-Layer Model"},
        {ModelTypeName, 1, u"Skin 1-Layer Model"},
        {ModelTypeName, 2, u"Drug Dissolved Matrix/Skin 2-Layer Model"},
        {ModelTypeName, 3, u"Drug Dissolved Matrix/Skin 1-Layer Model"},
        {ModelTypeName, 4, u"Drug Dispersed Matrix/Skin 2-Layer Model"},
        {ModelTypeName, 5, u"Drug Dispersed Matrix/Skin 1-Layer Model"},
        {ModelTypeName, 6, u"Vehicle Compartment/Skin 2-Layer Model"},
        {ModelTypeName, 7, u"Vehicle Compartment/Skin 1-Layer Model"},
        // OptionName
        {OptionName, 0, u""},
        {OptionName, 1, u"Skin Binding "},
        {OptionName, 2, u"Skin Metabolism (Prodrug) "},
        {OptionName, 3, u"Iontophoresis "},
        {OptionName, 4, u"Pharmacodynamics "},
        // TimeUnitName
        {TimeUnitName, 0, u"[h]"},
        {TimeUnitName, 1, u"[min]"},
        // LengthUnitName
        {LengthUnitName, 0, u"[cm]"},
        {LengthUnitName, 1, u"[mm]"},
        {LengthUnitName, 2, u"[mcm]"},
        // ConcUnitNameCm3
        {ConcUnitNameCm3, 0, u"[g/mL]([g/cm3])"},
        {ConcUnitNameCm3, 1, u"[mg/mL]([mg/cm3])"},
        {ConcUnitNameCm3, 2, u"[mcg/mL]([mcg/cm3])"},
        // ConcUnitName
        {ConcUnitName, 0, u"[g/mL]"},
        {ConcUnitName, 1, u"[mg/mL]"},
        {ConcUnitName, 2, u"[mcg/mL]"},
        // VolumeUnitName
        {VolumeUnitName, 0, u"[L]"},
        {VolumeUnitName, 1, u"[mL]"},
        // RateUnitName
        {RateUnitName, 0, u"[1/h]"},
        {RateUnitName, 1, u"[1/min]"},
        {RateUnitName, 2, u"[1/s]"},
        // AreaAmountUnitName
        {AreaAmountUnitName, 0, u"[mg/cm2]"},
        {AreaAmountUnitName, 1, u"[mcg/cm2]"},
        {AreaAmountUnitName, 2, u"[ng/cm2]"},
        // BloodConcUnitName
        {BloodConcUnitName, 0, u"[mg/mL]"},
        {BloodConcUnitName, 1, u"[mcg/mL]"},
        {BloodConcUnitName, 2, u"[ng/mL]"},
        {BloodConcUnitName, 3, u"[pg/mL]"},
        // AucUnitName
        {AucUnitName, 0, u"[(mg/mL)*h]"},
        {AucUnitName, 1, u"[(mcg/mL)*h]"},
        {AucUnitName, 2, u"[(ng/mL)*h]"},
        {AucUnitName, 3, u"[(pg/mL)*h]"},
        // AmountUnitName
        {AmountUnitName, 0, u"[mg]"},
        {AmountUnitName, 1, u"[mcg]"},
        {AmountUnitName, 2, u"[ng]"},
        {AmountUnitName, 3, u"[pg]"},
        // BindingSchemeName
        {BindingSchemeName, 0, u"Langmuir Type"},
        {BindingSchemeName, 1, u"Freundlich Type"},
        // MetabolismKineticsName
        {MetabolismKineticsName, 0, u"Michaelis-Menten Kinetics"},
        {MetabolismKineticsName, 1, u"First-Order Kinetics"},
        // EnzymeDistributionName
        {EnzymeDistributionName, 0, u"Uniform Distribution"},
        {EnzymeDistributionName, 1, u"Convex Distribution"},
        // InhibitionName
        {InhibitionName, 0, u"No Inhibition"},
        {InhibitionName, 1, u"Competitive"},
        {InhibitionName, 2, u"Uncompetitive"},
        {InhibitionName, 3, u"Noncompetitive"},
        // PotentialModeName
        {PotentialModeName, 0, u" (constant)"},
        {PotentialModeName, 1, u" (decline with time)"},
        // PkPdModelName
        {PkPdModelName, 0, u"Direct Response Model"},
        {PkPdModelName, 1, u"Effect Compartment Model"},
        {PkPdModelName, 2, u"Indirect Response Model"},
        // PdEquationName
        {PdEquationName, 0, u"Linear Model"},
        {PdEquationName, 1, u"Log-Linear Model"},
        {PdEquationName, 2, u"(Sigmoid) Emax Model"},
        {PdEquationName, 3, u"Inhibitory (Sigmoid) Emax Model"},
        // JuskoModelName
        {JuskoModelName, 0, u"Jusko Model I: Inhibition-k(in)"},
        {JuskoModelName, 1, u"Jusko Model II: Inhibition-k(out)"},
        {JuskoModelName, 2, u"Jusko Model III: Stimulation-k(in)"},
        {JuskoModelName, 3, u"Jusko Model IV: Stimulation-k(out)"},
        // DataTypeName
        {DataTypeName, 0, u"Simulation"},
        {DataTypeName, 1, u"In Vitro Skin Permeation"},
        {DataTypeName, 2, u"In Vitro Matrix Release"},
        {DataTypeName, 3, u"Pharmacokinetics"},
        {DataTypeName, 4, u"Drug Distribution in Skin"},
        {DataTypeName, 5, u"Pharmacodynamics"},
        {DataTypeName, 6, u"Pharmacokinetics (Transdermal)"},
        {DataTypeName, 7, u"Pharmacokinetics (Intravenous/Oral)"},
        // DrugLongName
        {DrugLongName, 0, u"Drug A (Intact Drug)"},
        {DrugLongName, 1, u"Drug B (Metabolite)"},
        {DrugLongName, 2, u"Drug C (Metabolite)"},
        // DrugName
        {DrugName, 0, u"Drug A"},
        {DrugName, 1, u"Drug B"},
        {DrugName, 2, u"Drug C"},
        // ErrorTypeName
        {ErrorTypeName, 0, u"S.D. "},
        {ErrorTypeName, 1, u"S.E. "},
        // PaperSizeName
        {PaperSizeName, 1, u"Letter 8 1/2 x 11 in"},
        {PaperSizeName, 5, u"Legal 8 1/2 x 14 in"},
        {PaperSizeName, 8, u"A3 297 x 420 mm"},
        {PaperSizeName, 9, u"A4 210 x 297 mm"},
        {PaperSizeName, 11, u"A5 148 x 210 mm"},
        {PaperSizeName, 12, u"B4 257 x 354 mm"},
        {PaperSizeName, 13, u"B5 182 x 257 mm"},
        // OrientationName
        {OrientationName, 1, u"Portrait"},
        {OrientationName, 2, u"Landscape"},
        // Paper codes without a paper, index 0 of the orientations, and indexes outside a table.
        {PaperSizeName, 0, u""},
        {PaperSizeName, 2, u""},
        {PaperSizeName, 3, u""},
        {PaperSizeName, 4, u""},
        {PaperSizeName, 6, u""},
        {PaperSizeName, 7, u""},
        {PaperSizeName, 10, u""},
        {PaperSizeName, 14, u""},
        {PaperSizeName, 15, u""},
        {OrientationName, 0, u""},
        {ModelTypeName, 8, u""},
        {DrugName, -1, u""},
    };
    for (const Row& r : rows) {
        // The trace gives only the index; EXPECT_EQ prints both strings, so the failing table can
        // be found from the expected text.
        SCOPED_TRACE(r.index);
        EXPECT_EQ(r.table[r.index], QString::fromUtf16(r.text));
    }
}

// The counts must match the tables' lengths; PaperSizeName has 16 rows, so indexes 14 and 15 are
// inside it but blank, while ModelTypeName 8 above is outside.
TEST(CaptionTables, EveryIndexOfItsFieldHasARow)
{
    const std::pair<const CaptionTable*, int> counts[] = {
        {&ModelTypeName, 8},
        {&OptionName, 5},
        {&TimeUnitName, 2},
        {&LengthUnitName, 3},
        {&ConcUnitNameCm3, 3},
        {&ConcUnitName, 3},
        {&VolumeUnitName, 2},
        {&RateUnitName, 3},
        {&AreaAmountUnitName, 3},
        {&BloodConcUnitName, 4},
        {&AucUnitName, 4},
        {&AmountUnitName, 4},
        {&BindingSchemeName, 2},
        {&MetabolismKineticsName, 2},
        {&EnzymeDistributionName, 2},
        {&InhibitionName, 4},
        {&PotentialModeName, 2},
        {&PkPdModelName, 3},
        {&PdEquationName, 4},
        {&JuskoModelName, 4},
        {&DataTypeName, 8},
        {&DrugLongName, 3},
        {&DrugName, 3},
        {&ErrorTypeName, 2},
        {&PaperSizeName, 16},
        {&OrientationName, 3},
    };
    for (const auto& [table, count] : counts) {
        // Count() is checked for every table before any table is skipped, so the skipped tables
        // still have their lengths checked.
        EXPECT_EQ(table->Count(), count);
        // Only OrientationName reaches the loop with first set to 1, because PaperSizeName is
        // skipped next. For OrientationName, count 3 checks rows 1 and 2 and leaves its blank row
        // 0 alone.
        const int first = table == &OrientationName || table == &PaperSizeName ? 1 : 0;
        // OptionName row 0 and the gaps in PaperSizeName are blank; the exact test above covers
        // those rows.
        if (table == &OptionName || table == &PaperSizeName)
            continue;  // rows left empty on purpose
        for (int i = first; i < count; ++i)
            EXPECT_FALSE((*table)[i].isEmpty()) << count << " row " << i;
    }
}

// Expected colour of one series element, each component in 0..255.
struct ColorRow {
    int element;
    int red, green, blue;
};

// The expected value is red + 256*green + 65536*blue. For element 5, 255 + 256*128 + 0 gives
// 33023, and for element 9, 128 + 256*64 gives 16512.
TEST(SeriesColor, TenColoursRepeatingRedInTheLowByte)
{
    const ColorRow rows[] = {
        {0, 255, 0, 0},   {1, 0, 0, 255},   {2, 0, 128, 0}, {3, 255, 0, 255}, {4, 0, 255, 255},
        {5, 255, 128, 0}, {6, 128, 0, 128}, {7, 0, 255, 0}, {8, 0, 0, 128},   {9, 128, 64, 0},
    };
    for (const ColorRow& r : rows) {
        SCOPED_TRACE(r.element);
        const qint32 colour = r.red + 256 * r.green + 65536 * r.blue;
        EXPECT_EQ(SeriesColor(r.element), colour);
        EXPECT_EQ(SeriesColor(r.element + 10), colour);  // serials 11..20 repeat 1..10
        // 990 is 99 full cycles of ten, so this checks that large elements wrap and not just the
        // first repeat.
        EXPECT_EQ(SeriesColor(r.element + 990), colour);
    }
    // A negative element gives 0. It does not wrap to element 9's colour, 16512.
    EXPECT_EQ(SeriesColor(-1), 0);
}

TEST(LoadDisplayResources, FormatsAndPreviewFonts)
{
    // Fresh state; the loop below overwrites its fonts, so only LoadDisplayResources can produce
    // the expected values.
    ModelState state;
    // Junk in every font field, so that a field left unset shows.
    for (GraphItem* font : {&state.PreviewLabelFont, &state.PreviewNumberFont}) {
        font->FontName = "junk";
        // The chained assignment sets all five fields to 77, a value none of the expected results
        // use.
        font->FontSize = font->FontBold = font->FontItalic = font->FontStrikethru = font->FontUnderline = 77;
        font->FontColor = 77;
    }
    // Fills the three format patterns and both preview fonts in place.
    LoadDisplayResources(state);
    EXPECT_EQ(state.FmtExponent, "0.00000E+00");
    EXPECT_EQ(state.FmtFixed5, "0.00000");
    EXPECT_EQ(state.FmtFixed2, "0.00");
    // The exponent pattern, with '.' as the decimal separator, gives five decimals, a signed
    // exponent and two exponent digits: 1e-10 becomes 1.00000E-10.
    EXPECT_EQ(FormatLocaleDouble(1e-10, state.FmtExponent, u'.'), "1.00000E-10");

    // Both preview fonts share every field except FontBold, which is checked separately below.
    for (const GraphItem* font : {&state.PreviewLabelFont, &state.PreviewNumberFont}) {
        EXPECT_EQ(font->FontName, "Tahoma");
        EXPECT_EQ(font->FontSize, 9);
        EXPECT_EQ(font->FontItalic, 0);
        EXPECT_EQ(font->FontStrikethru, 0);
        EXPECT_EQ(font->FontUnderline, 0);
        EXPECT_EQ(font->FontColor, 0);
    }
    EXPECT_EQ(state.PreviewLabelFont.FontBold, -1);  // captions bold, records' true is -1
    // The number font must come out 0, so it fails if LoadDisplayResources sets bold on both
    // fonts.
    EXPECT_EQ(state.PreviewNumberFont.FontBold, 0);
}

}  // namespace

// A caption names its control in messages without its access key marks and closing colon.
TEST(CaptionAsName, WithoutAccessKeysAndTheClosingColon)
{
    // Each pair is a caption and its expected name. " &OK " shows that outer spaces are trimmed
    // and '&' removed. "Thickness of Skin [cm] :" loses both the colon and the space before it.
    // "Ratio 1:2" keeps its inner colon, because only a closing colon is dropped.
    const std::pair<const char*, const char*> rows[] = {
        {"Dsc [cm2/s]:", "Dsc [cm2/s]"},
        {"Calculate &Parameters", "Calculate Parameters"},
        {" &OK ", "OK"},
        {"Dose [mg]:", "Dose [mg]"},
        {"Thickness of Skin [cm] :", "Thickness of Skin [cm]"},
        {"Ratio 1:2", "Ratio 1:2"},
    };
    for (const auto& [caption, name] : rows) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(CaptionAsName(QString::fromUtf8(caption)), QString::fromUtf8(name));
    }
}

TEST(ProgramCaption, BuiltFromTheVersion)
{
    struct Row {
        int major;
        int minor;
        const char* caption;
        const char* fileCaption;
    };
    // The long caption has "Version" between the name and the number, and the file caption leaves
    // it out. The minor number is printed as a plain integer, so 7, 0 gives 7.0 and 10, 12 gives
    // 10.12.
    const Row rows[] = {{6, 1, "PERM-SIM(R) Version 6.1", "PERM-SIM(R) 6.1"},
                        {7, 0, "PERM-SIM(R) Version 7.0", "PERM-SIM(R) 7.0"},
                        {10, 12, "PERM-SIM(R) Version 10.12", "PERM-SIM(R) 10.12"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(ProgramCaption(r.major, r.minor), QString::fromLatin1(r.caption));
        EXPECT_EQ(ProgramFileCaption(r.major, r.minor), QString::fromLatin1(r.fileCaption));
    }
    // The program's own captions follow the project version the build passes in.
    EXPECT_EQ(ProgramCaption(), ProgramCaption(PERMSIM_VERSION_MAJOR, PERMSIM_VERSION_MINOR));
    // Each overload without arguments is compared with the form that takes arguments, so the test
    // holds for any version the build defines.
    EXPECT_EQ(ProgramFileCaption(), ProgramFileCaption(PERMSIM_VERSION_MAJOR, PERMSIM_VERSION_MINOR));
}
