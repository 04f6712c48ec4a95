/*
 * Maps graph kinds and layouts to the text elements their format dialogs show, and moves the
 * series, error-bar and note styles of each open case between its graph settings file and a
 * CaseSeriesStyles list. ReadCaseSeriesStyles builds the list from the model's case names.
 * ShownSeries and SeriesRecord index into that list for the data-sequence list, and
 * TakeEditedStyles merges edits into it. WriteCaseSeriesStyles stores one entry back through a
 * ModelState filled by TakeCaseSeriesStyles.
 */
#include "formatrecords.h"

#include "graphsettings.h"
#include "paths.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kLastTextElement = 8;

// Axis choices outside 0 to 8 take the nearest element: 12 gives 8, and -1 gives 0.
int ClampElement(int element) { return std::clamp(element, 0, kLastTextElement); }

// Which of the three layer elements a layout shows: the stratum corneum and viable skin of a
// 2-layer skin, the whole skin of a 1-layer skin, with the formulation in front when the
// layout has one.
enum class LayerSet { SkinTwoLayers, WholeSkin, FormulationAndTwoLayers, FormulationAndSkin, None };

// Layouts 0-2, 3, 4-8 and 9-11 form the four sets; any other value shows no layer.
LayerSet LayerSetOf(int layout)
{
    if (layout >= 0 && layout <= 2)
        return LayerSet::SkinTwoLayers;
    if (layout == 3)
        return LayerSet::WholeSkin;
    if (layout >= 4 && layout <= 8)
        return LayerSet::FormulationAndTwoLayers;
    if (layout >= 9 && layout <= 11)
        return LayerSet::FormulationAndSkin;
    return LayerSet::None;
}

}  // namespace

CaptionElements CaptionElementsOf(const ModelState& s, int kind)
{
    if (kind == 3)
        return {ClampElement(s.PdGraphXChoice), ClampElement(s.PdGraphYChoice)};
    return {0, 0};
}

std::array<int, 3> LayerCaptionElements(int layout)
{
    switch (LayerSetOf(layout)) {
    case LayerSet::SkinTwoLayers:
        return {1, 2, -1};
    case LayerSet::WholeSkin:
        return {3, -1, -1};
    case LayerSet::FormulationAndTwoLayers:
        return {0, 1, 2};
    case LayerSet::FormulationAndSkin:
        return {0, 3, -1};
    case LayerSet::None:
        break;
    }
    return {-1, -1, -1};
}

// Uses the same sets as LayerCaptionElements, but the whole skin uses tab element 2 where its
// caption uses element 3.
std::array<int, 3> SkinLineTabElements(int layout)
{
    switch (LayerSetOf(layout)) {
    case LayerSet::SkinTwoLayers:
        return {1, 2, -1};
    case LayerSet::WholeSkin:
        return {2, -1, -1};
    case LayerSet::FormulationAndTwoLayers:
        return {0, 1, 2};
    case LayerSet::FormulationAndSkin:
        return {0, 2, -1};
    case LayerSet::None:
        break;
    }
    return {-1, -1, -1};
}

std::vector<CaseSeriesStyles> ReadCaseSeriesStyles(const ModelState& s)
{
    std::vector<CaseSeriesStyles> cases;
    // Tab positions start at 1, so CaseNames[0] is never read. The loop also stops at the end of
    // CaseNames when CaseCount is larger.
    for (int i = 1; i <= s.CaseCount && std::size_t(i) < s.CaseNames.size(); ++i) {
        CaseSeriesStyles styles;
        styles.Caption = s.CaseNames[std::size_t(i)];
        // A case with an empty caption gets no path and stays unreadable. It still keeps its
        // place, so list indices match tab order.
        if (!styles.Caption.isEmpty()) {
            styles.GraphPath = TabFilePathsIn(s.TempFolder, styles.Caption).GraphPath;
            ReadCaseSeriesStyles(styles);
        }
        cases.push_back(std::move(styles));
    }
    return cases;
}

bool ReadCaseSeriesStyles(CaseSeriesStyles& styles)
{
    ModelState read;
    // The file is read into a fresh state, so the records copied out hold only what the file
    // gives.
    styles.Readable = ReadGraphSettingsFile(styles.GraphPath, read);
    if (styles.Readable) {
        styles.SeriesA = read.SeriesStyleA;
        styles.SeriesB = read.SeriesStyleB;
        styles.SeriesC = read.SeriesStyleC;
        styles.ErrorBars = read.ErrorBarStyle;
        styles.Notes = read.GraphNote;
    }
    return styles.Readable;
}

bool WriteCaseSeriesStyles(const CaseSeriesStyles& styles, QString* error)
{
    // Because this starts from a default state, every record not taken from styles is written with
    // its default value.
    ModelState written;
    TakeCaseSeriesStyles(written, styles);
    return WriteGraphSettingsFile(styles.GraphPath, written, error);
}

void TakeCaseSeriesStyles(ModelState& s, const CaseSeriesStyles& styles)
{
    s.SeriesStyleA = styles.SeriesA;
    s.SeriesStyleB = styles.SeriesB;
    s.SeriesStyleC = styles.SeriesC;
    s.ErrorBarStyle = styles.ErrorBars;
    // Only DataKind and Text of each note are copied; the other note fields of s keep their
    // values.
    for (std::size_t k = 0; k < s.GraphNote.size(); ++k) {
        s.GraphNote[k].DataKind = styles.Notes[k].DataKind;
        s.GraphNote[k].Text = styles.Notes[k].Text;
    }
}

void TakeEditedStyles(CaseSeriesStyles& target, const CaseSeriesStyles& edited)
{
    for (std::size_t k = 0; k < std::size_t(kGraphKindCount); ++k) {
        // Pairs the target and edited series so that all three are copied alike. Only the listed
        // fields move, so Visible, SeriesId and the rest stay as target holds them.
        const std::pair<GraphItems*, const GraphItems*> series[3] = {
            {&target.SeriesA, &edited.SeriesA}, {&target.SeriesB, &edited.SeriesB}, {&target.SeriesC, &edited.SeriesC}};
        for (const auto& [to, from] : series) {
            GraphItem& t = (*to)[k];
            const GraphItem& f = (*from)[k];
            t.Text[0] = f.Text[0];
            t.LineStyle = f.LineStyle;
            t.LineWidth = f.LineWidth;
            t.LineColor = f.LineColor;
            t.MarkerStyle = f.MarkerStyle;
            t.MarkerSize = f.MarkerSize;
            t.MarkerForeColor = f.MarkerForeColor;
            t.MarkerBackColor = f.MarkerBackColor;
        }
        GraphItem& bar = target.ErrorBars[k];
        const GraphItem& editedBar = edited.ErrorBars[k];
        bar.BarStyle = editedBar.BarStyle;
        bar.MarkerStyle = editedBar.MarkerStyle;
        bar.LineWidth = editedBar.LineWidth;
        bar.LineColor = editedBar.LineColor;
    }
}

std::vector<SeriesEntry> ShownSeries(const std::vector<CaseSeriesStyles>& cases, int kind)
{
    std::vector<SeriesEntry> entries;
    // A kind outside the graph kinds gives an empty list rather than indexing out of range.
    if (kind < 0 || kind >= kGraphKindCount)
        return entries;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        if (!cases[c].Readable)
            continue;
        const GraphItem* series[3] = {&cases[c].SeriesA[std::size_t(kind)], &cases[c].SeriesB[std::size_t(kind)],
                                      &cases[c].SeriesC[std::size_t(kind)]};
        for (int category = 1; category <= 3; ++category) {
            const GraphItem& item = *series[category - 1];
            // Only Visible equal to 1 counts; any other value leaves the series out.
            if (item.Visible == 1)
                entries.push_back({item.Text[0], item.SeriesId, int(c), category});
        }
    }
    return entries;
}

GraphItem& SeriesRecord(std::vector<CaseSeriesStyles>& cases, const SeriesEntry& entry, int kind)
{
    CaseSeriesStyles& styles = cases[std::size_t(entry.Case)];
    // Category 3 picks C, 2 picks B, and any other value picks A. entry.Case must index cases.
    GraphItems& series = entry.Category == 3 ? styles.SeriesC : entry.Category == 2 ? styles.SeriesB : styles.SeriesA;
    return series[std::size_t(kind)];
}
