// What the frame keeps of its cases: the window caption and serial of a case's name, and the
// digests that tell whether a case has changed since it last matched a file of the user's.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct ModelState;

// The main window's caption for a case whose tab carries `tag` (a case file name or the
// path of the file opened into it): ProgramCaption(), " - " and the tag without ".txt".
QString CaseWindowCaption(const QString& tag);

// Serial of the case named `caption` (the digits after "PMSD"), or 0 for another text.
qint16 CaseSerialOfName(const QString& caption);

// @brief What leaving the program compares of a case: keys of the file that saving it would
// write, whole and without its run grid line and results. Both empty when it cannot be saved.
// Made from the numbers and a short head of the file, without copying or formatting a results
// block.
struct CaseDigest {
    QByteArray inputs;     // parameters, choices, comment and observed data
    QByteArray whole;      // the file whole, its results included
    bool results = false;  // the case holds results of a run
};
CaseDigest DigestCase(const ModelState& state);

// DigestCase of the case in the case file `path` as read with the settings of `scratch` (see
// CaseReadScratch): from what this program knows the file holds when it has not changed since,
// else from the file read now. Empty when it cannot be read.
CaseDigest DigestCaseFile(const QString& path, const ModelState& scratch);

// @brief A case when it matched a file of the user's: as it was, and as the parameter pages
// give it back once shown and left without an edit (they empty the parts of the model that
// are not in use), so that looking at the pages changes nothing.
struct SavedCase {
    CaseDigest asSaved;
    CaseDigest asPagesGiveItBack;
};
// `state` takes the pages' values for the second digest and has its own back on return, also
// when an exception passes: its results are never copied.
SavedCase DigestSavedCase(ModelState& state);

// True when a case of digest `now` holds work that the file of digest `saved` lacks: other
// inputs, or a file saving would write otherwise. A case whose results were emptied since has
// lost nothing that the file lacks. A digest that could not be made counts as changed.
bool CaseChangedSince(const CaseDigest& now, const CaseDigest& saved);
bool CaseChangedSince(const CaseDigest& now, const SavedCase& saved);
