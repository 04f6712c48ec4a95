#pragma once
// Path helpers of the program folder and of a case's files in the temporary
// folder. Paths use "/" as separator.

#include <QString>

struct ModelState;

/// The path ending in "/": unchanged when it already does ("/" stays "/").
QString AddTrailingBackslash(const QString& path);

/// `name` without a trailing ".txt" ("PMSD012.txt" gives "PMSD012"); any other
/// name, "data.txt.bak" included, is returned unchanged. Letter case counts.
QString StripTxtExtension(const QString& name);

/// Name of the case with `serial`: "PMSD" and the serial with at least three digits
/// ("PMSD007", "PMSD1000"), so names stay distinct past 999.
QString CaseName(int serial);

/// True when `path` names the temporary folder of `state` or lies inside it (symbolic
/// links and "." or ".." resolved; letter case counts). The folder is deleted when the
/// program ends, so nothing of the user's may be kept there. False while no temporary
/// folder is set.
bool IsInTempFolder(const ModelState& state, const QString& path);

/// @brief The file a name typed for saving stands for.
struct SaveTarget {
    QString Folder;   // the folder the file goes into, absolute
    QString Path;     // the file: Folder, the name after its last "/" and the extension
    QString Refusal;  // why nothing can be saved under the name, quoting it; empty when it can
};

/// `name` followed by `extension`, unless it already ends in it: "one.pmsd" stays "one.pmsd".
/// Letter case aside, as the Open and Save dialogs list a case's files: "one.PMSD" stays too.
QString WithExtension(const QString& name, const QString& extension);

/// The file that `typed` with `extension` (WithExtension) names when typed in `folder`. A name
/// holding "/" is a path, from `folder` on unless it starts with "/" ("." and ".." resolved by
/// name). Refused when no file name follows the last "/", the name after it is "." or ".." or
/// blanks only, or the folder it names does not exist; the refusal is headed by `refusedAs` (such as
/// "The case cannot be saved as") before what was typed (SaveRefusal).
SaveTarget SaveTargetOfName(const QString& folder, const QString& typed, const QString& extension,
                            const QString& refusedAs);

/// `refusedAs` (such as "The case cannot be saved as"), "`typed`" quoted and ".", a line break and
/// `reason`.
QString SaveRefusal(const QString& refusedAs, const QString& typed, const QString& reason);

/// Why the file of `target` cannot be written, as far as that can be told before writing it. It is
/// written beside its name and renamed over it once whole (the atomic save), which takes neither a
/// file that may not be written nor what is no regular file: its folder may not be written into
/// (the system's reason), its name is longer than the folder's file system takes (NAME_MAX, in
/// bytes) or its path longer than a path may be (PATH_MAX), a folder or something else than a
/// file (a pipe, a device) lies at its path, or a file there may not be written. Looked at without
/// waiting on what lies there. Empty when none.
QString WriteRefusal(const SaveTarget& target);

/// @brief The two files of one case in the temporary folder.
struct TabFilePaths {
    QString ModelPath;  // TempFolder/caption.txt: the case's model or data file
    QString GraphPath;  // TempFolder/captionG.txt: its graph settings file
};

/// The files of the case with tab caption `caption` ("PMSD007") in the temporary folder
/// `tempFolder`.
TabFilePaths TabFilePathsIn(const QString& tempFolder, const QString& caption);

/// TabFilePathsIn `state.TempFolder`; also sets `state.TabCaseFileName` to caption + ".txt".
TabFilePaths MakeTabFilePaths(ModelState& state, const QString& caption);
