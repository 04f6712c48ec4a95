// What the graph format dialogs edit, without the dialogs: which caption and layer elements a
// graph kind's dialogs show, and the series styles of every open case as their graph settings
// files hold them.
#pragma once

#include "modelstate.h"

#include <QString>

#include <array>
#include <vector>

/// @brief The elements of Text of the X and Y axis captions that graph kind `kind` draws.
struct CaptionElements {
    int X = 0;
    int Y = 0;
};
/// Element 0 for every kind but the pharmacodynamics graph (3), whose captions follow the
/// axis choices PdGraphXChoice and PdGraphYChoice (clamped to the elements 0 to 8).
CaptionElements CaptionElementsOf(const ModelState& state, int kind);

/// Elements of LayerLabel.Text shown in the boxes "Layer #1:" to "Layer #3:" for the skin
/// profile layout `layout` (0 to 11); -1 for a box that is disabled.
std::array<int, 3> LayerCaptionElements(int layout);

/// Elements of SkinLineStyle shown on the layer tabs "Layer #1" to "Layer #3" of the plot
/// settings for layout `layout`; -1 for a tab that is disabled.
std::array<int, 3> SkinLineTabElements(int layout);

/// @brief The series styles of one open case, as its graph settings file holds them.
struct CaseSeriesStyles {
    QString Caption;        // the case's tab caption ("PMSD002")
    QString GraphPath;      // its graph settings file
    bool Readable = false;  // false: the file could not be read, and the case is left alone
    GraphItems SeriesA{};
    GraphItems SeriesB{};
    GraphItems SeriesC{};
    GraphItems ErrorBars{};
    GraphItems Notes{};  // of each note only DataKind and the lines travel in the file
};

/// Reads the graph settings file of every open case (tab positions 1 to CaseCount) into a
/// list in tab order; `state` is not changed.
std::vector<CaseSeriesStyles> ReadCaseSeriesStyles(const ModelState& state);
/// Reads `styles.GraphPath` into `styles` and sets Readable; the records stay as they were
/// when the file cannot be read.
bool ReadCaseSeriesStyles(CaseSeriesStyles& styles);

/// Writes `styles` back to its case's graph settings file. False, with the reason in
/// `error`, when it cannot be written; the file then stays as it was.
bool WriteCaseSeriesStyles(const CaseSeriesStyles& styles, QString* error = nullptr);

/// Makes the series, error-bar and note records of `state` those of `styles` (all graph
/// kinds; of the notes only DataKind and the lines).
void TakeCaseSeriesStyles(ModelState& state, const CaseSeriesStyles& styles);

/// Takes what the plot settings edit from `edited` into `target`, for every graph kind: of each
/// series its name, line style, width and colour and marker style, size and colours; of each
/// error bar its bar style, caps, width and colour. Identities, visibility, data kinds and
/// notes stay as `target` holds them.
void TakeEditedStyles(CaseSeriesStyles& target, const CaseSeriesStyles& edited);

/// @brief One line of the data-sequence list: a shown series of one case.
struct SeriesEntry {
    QString Name;         // Text(0) of the series
    qint16 SeriesId = 0;  // category x 1000 + serial
    int Case = 0;         // index into the list of case styles
    int Category = 1;     // 1 series A, 2 B, 3 C
};

/// The series of graph kind `kind` that are shown (Visible = 1), case by case in tab order
/// and A, B, C within a case; unreadable cases have none.
std::vector<SeriesEntry> ShownSeries(const std::vector<CaseSeriesStyles>& cases, int kind);

/// The series record of `entry` for kind `kind`.
GraphItem& SeriesRecord(std::vector<CaseSeriesStyles>& cases, const SeriesEntry& entry, int kind);
