// What this program knows of the case files it read or wrote itself, so that a file that has not
// changed since is neither read again for what another window needs of it, nor written again
// with what it already holds: for each such file its stamp (identity, size, change times), the
// case it holds less its depth profiles, and a key of everything it holds. Also counts the case
// files that the reader and the writer opened.
#pragma once

#include "modelstate.h"

#include <QByteArray>
#include <QString>

#include <memory>

/// @brief A case file as this program last read or wrote it.
struct KnownCaseFile {
    /// The case the file holds, without its depth profiles and printed text tables: the
    /// series, maxima, parameters and observed data that the graphs of an open case draw.
    std::shared_ptr<const ModelState> Case;
    /// CaseFileKey of the whole case.
    QByteArray Key;
};

/// What `path` holds when this program read or wrote it last and it has not changed since, and
/// the case was read or written with the reading settings of `reading` (program and working
/// folders, decimal separator, calculation options); null otherwise.
std::shared_ptr<const KnownCaseFile> KnownCase(const QString& path, const ModelState& reading);

/// True when `path` is known to hold `state` whole, results included: saving would write
/// nothing new.
bool CaseFileHolds(const QString& path, const ModelState& state);

/// Notes that `path` holds `state` whole: it was just written from it, or read into it.
/// `readBack`: a reading, trusted only when the file had not changed for a while before it was
/// read (a file changed within one step of the file system's clock could change again without
/// its stamp moving), unless it is the file this program wrote last. Without memory for the
/// note, `path` is forgotten instead.
void NoteCaseFile(const QString& path, const ModelState& state, bool readBack);
/// Trusts a reading of `path` noted just now without waiting for the file to settle: the file is
/// this program's own, such as the working file the engine appended to for a run.
void TrustCaseFile(const QString& path);
/// Notes that `to` was just made a copy of `from`.
void NoteCaseFileCopy(const QString& from, const QString& to);
/// Forgets what `path` held: it was written in part, or not whole.
void ForgetCaseFile(const QString& path);

/// The case shown changed: the depth profiles kept from the last save check belong to the case
/// left, and are let go (tens of megabytes for a long run). The next check digests them anew.
void LetGoOfKeptProfiles();

/// `state` without its depth profiles and printed text tables, as KnownCaseFile::Case holds it.
std::shared_ptr<const ModelState> CaseWithoutProfiles(const ModelState& state);
/// The same of a case no longer needed, taken over rather than copied.
std::shared_ptr<const ModelState> CaseWithoutProfiles(ModelState&& state);

/// Key of everything WriteModelFile(`state`, path, true) writes, made without formatting the
/// results: equal keys, the same file.
QByteArray CaseFileKey(const ModelState& state);
/// Key of the inputs in that file: all of it but the run grid line and the results block (a
/// data file whole). Equal keys, the same inputs, whether the case holds results or not.
QByteArray CaseInputsKey(const ModelState& state);

/// @brief Case files opened by this program's reader, writer and case-file copies, since start.
struct CaseFileCounts {
    long long Reads = 0;
    long long Writes = 0;
    long long Copies = 0;
    bool operator==(const CaseFileCounts&) const = default;
};
CaseFileCounts CaseFileTraffic();
/// Counts one opening; the reader, the writer and the copy call these.
void CountCaseFileRead();
void CountCaseFileWrite();
void CountCaseFileCopy();
