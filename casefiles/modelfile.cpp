#include "modelfile.h"

#include "atomicsave.h"
#include "captions.h"
#include "casememo.h"
#include "datasections.h"
#include "defaults.h"
#include "filenumber.h"
#include "graphvalues.h"
#include "itemwriter.h"
#include "legacy.h"
#include "legacy_common.h"
#include "memoryreserve.h"
#include "regularfile.h"
#include "simulationsection.h"

#include <QFileInfo>

#include <cmath>
#include <new>
#include <utility>

namespace {

// First lines of the earlier formats, tried in this order.
struct KnownHeader {
    const char* line;
    qint16 code;
};
constexpr KnownHeader kKnownHeaders[] = {
    {"PERM-SIM(R) 6.0", 600},          {"PERM-SIM(R) 5.2", 520},          {"PERM-SIM(R) 5.1", 510},
    {"PERM-SIM(R) 5.0", 500},          {"PERM-SIM(R) Pro Ver4.10", 410},  {"PERM-SIM(TM) Pro Ver4.00", 400},
    {"PERM-SIM(TM) Pro Ver3.00", 300}, {"PERM-SIM(TM) Pro Ver2.00", 200}, {"PERM-SIM(TM) Pro Ver1.12", 112},
    {"PERM-SIM(TM) Pro Ver1.10", 110}, {"PERM-SIM(TM) Pro Ver1.00", 100},
};

}  // namespace

FileResult RecogniseFileVersion(std::string_view firstLine, FileVersion& version)
{
    for (const KnownHeader& known : kKnownHeaders) {
        if (firstLine == known.line) {
            version = {known.code, QString::fromLatin1(known.line), -1};
            return {};
        }
    }
    if (const std::optional<double> number = ParseFileDouble(firstLine)) {
        // Halves go to the even neighbour, as the format has always rounded.
        const double rounded = std::nearbyint(*number);
        if (rounded < -32768.0 || rounded > 32767.0)
            return FileResult::Failure(QStringLiteral("the first line is not a format number of PERM-SIM"));
        const auto n = qint16(rounded);
        if (n >= 600)
            version = {n, ProgramFileCaption(), -1};
        else
            version = {0, QStringLiteral("PERM-SIM(TM) Ver0"), n};
        return {};
    }
    version = {-1, QStringLiteral("PERM-SIM(TM) Ver-1"), -1};
    if (firstLine == "Intact")
        version.modelType = 0;
    else if (firstLine == "Stripped")
        version.modelType = 1;
    return {};
}

VersionReader VersionReaderFor(qint16 code)
{
    if (code == 600 || code == kModelFileFormat)
        return &ReadModelFileV6;
    return nullptr;
}

bool ReadModelFileV6(ItemReader& in, ModelState& s, qint16& dataType, bool headerOnly)
{
    QString comment;
    qint16 type = 0;
    qint16 mode = 0;
    qint16 revision = 0;
    qint16 category = 0;
    in.ReadTextLine(comment);
    in.ReadInt16In(type, 0, 5, "the data type");
    in.ReadInt16In(mode, 0, 1, "the mode");
    in.ReadInt16(revision);
    in.ReadInt16In(category, 0, 4, "the data category");
    if (!in.Ok())
        return false;
    // A data file holds no simulation and a model file no observed data: what the file does not
    // carry takes its default, never the value of the case read before.
    if (!headerOnly)
        ApplyCaseBaseline(s);
    s.CaseComment = comment;
    s.CaseMode = mode;
    s.LayoutRevision = revision;
    s.DataCategory = category;
    dataType = type;

    if (mode == 0)
        return ReadSimulationSection(in, s, headerOnly);
    if (headerOnly)
        return true;
    return ReadObservedData(in, s, type);
}

namespace {

// The layout revision of the files this program writes.
constexpr qint16 kLayoutRevision = 3;

QString FileComment(const ModelState& s) { return EngineSafeTextLine(s.CaseComment, ProgramFileCaption()); }

}  // namespace

namespace {

FileResult BuildFileLines(const ModelState& s, bool withResults, SectionLines lines, QByteArray& bytes)
{
    // A long case is formatted into buffers of tens of megabytes, on several threads: when
    // memory runs short there, the case is not saved and the file on the disk stays as it was.
    try {
        ItemWriter out;
        out.Line(int(kModelFileFormat));
        out.TextLine(FileComment(s));
        out.Line(s.DataType, s.CaseMode, kLayoutRevision, s.DataCategory);
        if (s.CaseMode == 0) {
            WriteSimulationSection(out, s, withResults, lines);
        } else if (s.CaseMode == 1) {
            WriteObservedData(out, s);
        }
        if (!out.Ok())
            return FileResult::Failure(out.Error());
        bytes = out.Bytes();
    } catch (const std::bad_alloc&) {
        RenewMemoryReserve();
        return FileResult::Failure(QStringLiteral("there is not enough memory to write it"));
    }
    return {};
}

}  // namespace

FileResult BuildModelFile(const ModelState& s, bool withResults, QByteArray& bytes)
{
    return BuildFileLines(s, withResults, SectionLines::All, bytes);
}

FileResult BuildSavedFileHead(const ModelState& s, bool runGrid, QByteArray& bytes)
{
    return BuildFileLines(s, true, runGrid ? SectionLines::Head : SectionLines::Inputs, bytes);
}

void NormaliseCaseForFile(ModelState& state, bool withResults)
{
    state.LayoutRevision = kLayoutRevision;
    state.CaseComment = FileComment(state);
    if (state.CaseMode == 0)
        NormaliseSimulationForFile(state, withResults);
    else if (state.CaseMode == 1)
        NormaliseObservedDataForFile(state);
    WorkOutGraphValues(state);
}

FileResult WriteModelFile(const ModelState& state, const QString& path, bool withResults)
{
    CountCaseFileWrite();
    QByteArray bytes;
    FileResult built = BuildModelFile(state, withResults, bytes);
    if (!built.ok) {
        ForgetCaseFile(path);
        return FileResult::Failure(
            QStringLiteral("\"%1\" was not saved: %2").arg(QFileInfo(path).fileName(), built.message));
    }
    FileResult saved = SaveFileAtomically(path, bytes);
    // A simulation case written without its results is not the case the state holds.
    if (saved.ok && (withResults || state.CaseMode != 0))
        NoteCaseFile(path, state, false);
    else
        ForgetCaseFile(path);
    return saved;
}

FileResult StoreModelFile(ModelState& state, const QString& path, bool withResults)
{
    NormaliseCaseForFile(state, withResults);
    return WriteModelFile(state, path, withResults);
}

FileResult StoreModelFileIfChanged(ModelState& state, const QString& path)
{
    NormaliseCaseForFile(state, true);
    if (CaseFileHolds(path, state))
        return {};
    return WriteModelFile(state, path, true);
}

namespace {

// ReadModelBytes onto a copy of `base` that `state` receives only when the whole read succeeded
// (`state` may be `base` itself).
FileResult ReadBytesOnto(const ModelState& base, std::string_view bytes, qint16& dataType, bool headerOnly,
                         bool dataFile, ModelState& state)
{
    ItemReader in(bytes);
    std::string firstLine;
    if (!in.ReadLine(firstLine))
        return FileResult::Failure(QStringLiteral("the file is empty"));
    FileVersion version;
    FileResult recognised = RecogniseFileVersion(firstLine, version);
    if (!recognised.ok)
        return recognised;
    const VersionReader reader = VersionReaderFor(version.code);
    if (reader == nullptr) {
        if (version.code >= 600)
            return FileResult::Failure(QStringLiteral("the file has format %1, which this version of PERM-SIM "
                                                      "does not know")
                                           .arg(version.code));
        if (version.code == -1 && version.modelType == -1)
            return FileResult::Failure(QStringLiteral("the file is not a PERM-SIM model or data file"));
    }

    ModelState scratch = base;
    scratch.FileVersionCode = version.code;
    scratch.FileVersionText = version.text;
    qint16 readType = dataType;
    const bool read = reader != nullptr
                          ? reader(in, scratch, readType, headerOnly)
                          : ReadLegacyCase(in, scratch, version.modelType, readType, headerOnly, dataFile);
    if (!read)
        return FileResult::Failure(
            reader != nullptr
                ? in.Error()
                : QStringLiteral("%1 (a file of the earlier version \"%2\")").arg(in.Error(), version.text));
    WorkOutGraphValues(scratch);
    // Results read with their inputs are theirs: the inputs kept beside them tell later whether
    // the case's inputs are still those.
    scratch.ResultInputs = HoldsSimulationResults(scratch) ? RunInputValues(scratch) : std::vector<double>();
    state = std::move(scratch);
    dataType = readType;
    return {};
}

// ReadBytesOnto, where memory that runs out fails the read: a long case's arrays take tens of
// megabytes, and when memory runs out for them, or for the copy the case is read into, the case
// stays as it was.
FileResult ReadBytesGuarded(const ModelState& base, std::string_view bytes, qint16& dataType, bool headerOnly,
                            bool dataFile, ModelState& state)
{
    try {
        return ReadBytesOnto(base, bytes, dataType, headerOnly, dataFile, state);
    } catch (const std::bad_alloc&) {
        // What the read took is given back by now; the reserve it may have let go is taken
        // again before the refusal is told, as the message needs memory of its own.
        RenewMemoryReserve();
        return FileResult::NoMemoryToRead();
    }
}

}  // namespace

FileResult ReadModelBytes(ModelState& state, std::string_view bytes, qint16& dataType, bool headerOnly, bool dataFile)
{
    return ReadBytesGuarded(state, bytes, dataType, headerOnly, dataFile, state);
}

bool IsDataFileName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("pmdt"), Qt::CaseInsensitive) == 0;
}

namespace {

// ReadModelFile onto a copy of `base`, as ReadBytesOnto; `kept`, when given, receives the bytes
// of a file that was read.
FileResult ReadFileOnto(const ModelState& base, const QString& path, qint16& dataType, bool headerOnly,
                        ModelState& state, FileBytes* kept)
{
    CountCaseFileRead();
    // The whole file as it stood at one moment: another program may rewrite it meanwhile.
    FileBytes bytes;
    FileResult loaded = ReadWholeFile(path, kMaxModelFileBytes, bytes);
    if (!loaded.ok)
        return loaded;
    FileResult read = ReadBytesGuarded(base, bytes.View(), dataType, headerOnly, IsDataFileName(path), state);
    if (!read.ok) {
        read.message = QStringLiteral("\"%1\" could not be read: %2").arg(QFileInfo(path).fileName(), read.message);
        return read;
    }
    if (!headerOnly)
        NoteCaseFile(path, state, true);
    if (kept != nullptr)
        *kept = std::move(bytes);
    return read;
}

}  // namespace

FileResult ReadModelFile(ModelState& state, const QString& path, qint16& dataType, bool headerOnly)
{
    return ReadFileOnto(state, path, dataType, headerOnly, state, nullptr);
}

FileResult ReadModelFile(const ModelState& base, ModelState& read, const QString& path, bool headerOnly,
                         FileBytes* bytes)
{
    qint16 dataType = base.DataType;
    const FileResult result = ReadFileOnto(base, path, dataType, headerOnly, read, bytes);
    if (result.ok)
        read.DataType = dataType;
    return result;
}
