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

// @brief What leaving the program compares of a case: digests of the file that saving it
// would write, whole and with its results emptied. Both empty when it cannot be saved.
struct CaseDigest {
    QByteArray inputs;  // parameters, choices, comment and observed data
    QByteArray whole;   // the same with the results
};
CaseDigest DigestCase(const ModelState& state);

// @brief A case when it matched a file of the user's: as it was, and as the parameter pages
// give it back once shown and left without an edit (they empty the parts of the model that
// are not in use), so that looking at the pages changes nothing.
struct SavedCase {
    CaseDigest asSaved;
    CaseDigest asPagesGiveItBack;
};
SavedCase DigestSavedCase(const ModelState& state);

// True when a case of digest `now` holds work that the file of digest `saved` lacks: other
// inputs, or results that differ. A case whose results were emptied since has lost nothing
// that the file lacks. A digest that could not be made counts as changed.
bool CaseChangedSince(const CaseDigest& now, const CaseDigest& saved);
bool CaseChangedSince(const CaseDigest& now, const SavedCase& saved);
