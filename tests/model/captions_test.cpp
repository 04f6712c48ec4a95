#include "captions.h"

#include "modelstate.h"
#include "numberformat.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const CaptionTable& table;
    int index;
    const char16_t* text;
};

TEST(CaptionTables, RowsAreExactIncludingBlanks)
{
    const Row rows[] = {
        {ModelTypeName, 0, u"Skin 2-Layer Model"},
        {ModelTypeName, 7, u"Vehicle Compartment/Skin 1-Layer Model"},
        {OptionName, 0, u""},
        {OptionName, 2, u"Skin Metabolism (Prodrug) "},
        {OptionName, 4, u"Pharmacodynamics "},
        {TimeUnitName, 1, u"[min]"},
        {LengthUnitName, 2, u"[mcm]"},
        {ConcUnitNameCm3, 2, u"[mcg/mL]([mcg/cm3])"},
        {ConcUnitName, 0, u"[g/mL]"},
        {VolumeUnitName, 0, u"[L]"},
        {RateUnitName, 2, u"[1/s]"},
        {AreaAmountUnitName, 2, u"[ng/cm2]"},
        {BloodConcUnitName, 3, u"[pg/mL]"},
        {AucUnitName, 1, u"[(mcg/mL)*h]"},
        {AmountUnitName, 3, u"[pg]"},
        {BindingSchemeName, 1, u"Freundlich Type"},
        {MetabolismKineticsName, 0, u"Michaelis-Menten Kinetics"},
        {EnzymeDistributionName, 1, u"Convex Distribution"},
        {InhibitionName, 3, u"Noncompetitive"},
        {PotentialModeName, 1, u" (decline with time)"},
        {PkPdModelName, 2, u"Indirect Response Model"},
        {PdEquationName, 3, u"Inhibitory (Sigmoid) Emax Model"},
        {JuskoModelName, 1, u"Jusko Model II: Inhibition-k(out)"},
        {DataTypeName, 5, u"Pharmacodynamics"},
        {DataTypeName, 7, u"Pharmacokinetics (Intravenous/Oral)"},
        {DrugLongName, 0, u"Drug A (Intact Drug)"},
        {DrugName, 2, u"Drug C"},
        {ErrorTypeName, 0, u"S.D. "},
        {ErrorTypeName, 1, u"S.E. "},
        {PaperSizeName, 1, u"Letter 8 1/2 x 11 in"},
        {PaperSizeName, 5, u"Legal 8 1/2 x 14 in"},
        {PaperSizeName, 9, u"A4 210 x 297 mm"},
        {PaperSizeName, 13, u"B5 182 x 257 mm"},
        {PaperSizeName, 7, u""},  // a paper code without a caption
        {PaperSizeName, 15, u""},
        {OrientationName, 1, u"Portrait"},
        {OrientationName, 2, u"Landscape"},
        {OrientationName, 0, u""},
        {ModelTypeName, 8, u""},   // outside the table
        {DrugName, -1, u""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(r.table[r.index], QString::fromUtf16(r.text));
    }
}

TEST(CaptionTables, EveryIndexOfItsFieldHasARow)
{
    const std::pair<const CaptionTable*, int> counts[] = {
        {&ModelTypeName, 8}, {&OptionName, 5}, {&TimeUnitName, 2}, {&LengthUnitName, 3},
        {&ConcUnitNameCm3, 3}, {&ConcUnitName, 3}, {&VolumeUnitName, 2}, {&RateUnitName, 3},
        {&AreaAmountUnitName, 3}, {&BloodConcUnitName, 4}, {&AucUnitName, 4}, {&AmountUnitName, 4},
        {&BindingSchemeName, 2}, {&MetabolismKineticsName, 2}, {&EnzymeDistributionName, 2},
        {&InhibitionName, 4}, {&PotentialModeName, 2}, {&PkPdModelName, 3}, {&PdEquationName, 4},
        {&JuskoModelName, 4}, {&DataTypeName, 8}, {&DrugLongName, 3}, {&DrugName, 3},
        {&ErrorTypeName, 2}, {&PaperSizeName, 16}, {&OrientationName, 3},
    };
    for (const auto& [table, count] : counts) {
        EXPECT_EQ(table->Count(), count);
        const int first = table == &OrientationName || table == &PaperSizeName ? 1 : 0;
        if (table == &OptionName || table == &PaperSizeName)
            continue;  // rows left empty on purpose
        for (int i = first; i < count; ++i)
            EXPECT_FALSE((*table)[i].isEmpty()) << count << " row " << i;
    }
}

struct ColorRow {
    int element;
    int red, green, blue;
};

TEST(SeriesColor, TenColoursRepeatingRedInTheLowByte)
{
    const ColorRow rows[] = {
        {0, 255, 0, 0},   {1, 0, 0, 255},  {2, 0, 128, 0},   {3, 255, 0, 255}, {4, 0, 255, 255},
        {5, 255, 128, 0}, {6, 128, 0, 128}, {7, 0, 255, 0},  {8, 0, 0, 128},   {9, 128, 64, 0},
    };
    for (const ColorRow& r : rows) {
        SCOPED_TRACE(r.element);
        const qint32 colour = r.red + 256 * r.green + 65536 * r.blue;
        EXPECT_EQ(SeriesColor(r.element), colour);
        EXPECT_EQ(SeriesColor(r.element + 10), colour);  // serials 11..20 repeat 1..10
        EXPECT_EQ(SeriesColor(r.element + 990), colour);
    }
    EXPECT_EQ(SeriesColor(-1), 0);
}

TEST(LoadDisplayResources, FormatsAndPreviewFonts)
{
    ModelState state;
    LoadDisplayResources(state);
    EXPECT_EQ(state.FmtExponent, "0.00000E+00");
    EXPECT_EQ(state.FmtFixed5, "0.00000");
    EXPECT_EQ(state.FmtFixed2, "0.00");
    EXPECT_EQ(FormatLocaleDouble(1e-10, state.FmtExponent, u'.'), "1.00000E-10");

    for (const GraphItem* font : {&state.PreviewLabelFont, &state.PreviewNumberFont}) {
        EXPECT_EQ(font->FontName, "Tahoma");
        EXPECT_EQ(font->FontSize, 9);
        EXPECT_EQ(font->FontItalic, 0);
        EXPECT_EQ(font->FontStrikethru, 0);
        EXPECT_EQ(font->FontUnderline, 0);
        EXPECT_EQ(font->FontColor, 0);
    }
    EXPECT_EQ(state.PreviewLabelFont.FontBold, -1);  // captions bold, records' true is -1
    EXPECT_EQ(state.PreviewNumberFont.FontBold, 0);
}

}  // namespace
