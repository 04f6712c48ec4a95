// Model and data files: the header, the version of the first line and the current
// format 610, written whole and read whole.
#pragma once

#include "fileresult.h"
#include "itemreader.h"

#include "modelstate.h"

#include <QByteArray>
#include <QString>

#include <string_view>

class FileBytes;

/// Format number written on the first line of every file this program saves.
inline constexpr qint16 kModelFileFormat = 610;

/// @brief What the first line of a model or data file says about its version.
struct FileVersion {
    qint16 code = -1;       // 610, 600, 520 ... 100, 0 (numeric oldest layout), -1 (keyword layout)
    QString text;           // what the Open dialog shows as the file version
    qint16 modelType = -1;  // model type the oldest layouts carry on line 1; -1 none
};

/// Recognises the version from the first line (without its line end). Failure: a
/// numeric first line outside -32768..32767.
FileResult RecogniseFileVersion(std::string_view firstLine, FileVersion& version);

/// A reader of one version: reads from just after line 1 into `state`.
using VersionReader = bool (*)(ItemReader& in, ModelState& state, qint16& dataType, bool headerOnly);
/// The reader of a 600 or 610 file, or nullptr: earlier versions go to
/// ReadLegacyCase, later formats are refused.
VersionReader VersionReaderFor(qint16 code);

/// Reader of 600 and 610 files: comment, header items and the mode's section.
bool ReadModelFileV6(ItemReader& in, ModelState& state, qint16& dataType, bool headerOnly);

/// The bytes of `state` as a 610 file, the case unchanged. Like the program always has, it
/// writes LayoutRevision 3, a blank comment as ProgramFileCaption() and comment and effect
/// unit as one engine-readable line each (see NormaliseCaseForFile). Failure: a value that
/// is not finite, or too little memory to format the case (nothing should be saved then).
FileResult BuildModelFile(const ModelState& state, bool withResults, QByteArray& bytes);

/// What BuildModelFile writes of `state` with its results, less the results block: what tells
/// the file a save writes from another without formatting the results. Without `runGrid` the
/// run grid line (mesh, output interval and last output time) is left out too, so that only
/// the case's inputs remain. A data case is written whole. Failure as for BuildModelFile.
FileResult BuildSavedFileHead(const ModelState& state, bool runGrid, QByteArray& bytes);

/// Brings `state` to what BuildModelFile writes of it, so that the file reads back to the
/// case and the case goes on as its file holds it: LayoutRevision 3, the comment and effect
/// unit as written, the counts and arrays of NormaliseSimulationForFile (the results too
/// when `withResults`) or NormaliseObservedDataForFile, and the graph values a read works out.
void NormaliseCaseForFile(ModelState& state, bool withResults);

/// Saves `state` to `path` (created or replaced atomically): a simulation case with its
/// results when `withResults`; a data case always whole. The case is not changed.
FileResult WriteModelFile(const ModelState& state, const QString& path, bool withResults);

/// Stores the case in its file: NormaliseCaseForFile, then WriteModelFile.
FileResult StoreModelFile(ModelState& state, const QString& path, bool withResults);

/// StoreModelFile with results, unless this program knows that `path` holds the case as it
/// stands already (see CaseFileHolds): then only the case is normalised.
FileResult StoreModelFileIfChanged(ModelState& state, const QString& path);

/// Reads `path` into `state`. The file is read into a scratch copy that replaces
/// `state` only when the whole read succeeded; then `dataType` receives the
/// file's data type; a file of an earlier version is upgraded to the current
/// meaning of the fields, and what the case keeps for its graphs is worked out from what
/// was read (WorkOutGraphValues); a simulation's results note the inputs read with them
/// (ResultInputs). With `headerOnly` a simulation file loads its parameters and
/// empties the results, and a data file loads only its header. On failure neither
/// `state` nor `dataType` changes and the message says why. Memory that runs out during the
/// read fails it like a fault of the file, with FileResult::outOfMemory set.
FileResult ReadModelFile(ModelState& state, const QString& path, qint16& dataType, bool headerOnly);
/// ReadModelFile onto a copy of `base`, made as part of the read: `read` receives the case, its
/// DataType the file's data type, only when the whole read succeeded, and is left as it was
/// otherwise. `bytes`, when given, then receives the bytes of the file the case was read from.
FileResult ReadModelFile(const ModelState& base, ModelState& read, const QString& path, bool headerOnly,
                         FileBytes* bytes = nullptr);
/// ReadModelFile on bytes already in memory. `dataFile` (a ".pmdt" file) makes a file
/// of a version that does not store its mode (2.00, 1.xx, the oldest layouts) a data file.
FileResult ReadModelBytes(ModelState& state, std::string_view bytes, qint16& dataType, bool headerOnly,
                          bool dataFile = false);

/// True for a data file's name (extension ".pmdt", in any letter case): a file of a version
/// that does not store its mode is then read as a data file.
bool IsDataFileName(const QString& path);

/// Largest file the readers accept: well above the largest case (32767 output
/// times of a 50-division mesh) and far below what would strain memory.
inline constexpr qint64 kMaxModelFileBytes = 512LL * 1024 * 1024;
