#include "CaseRecords.h"

#include "captions.h"
#include "casememo.h"
#include "defaults.h"
#include "modelfile.h"
#include "modelstate.h"
#include "pagestore.h"
#include "paths.h"

#include <QScopeGuard>

namespace {

const QString kCasePrefix = QStringLiteral("PMSD");

}  // namespace

QString CaseWindowCaption(const QString& tag)
{
    return ProgramCaption() + QStringLiteral(" - ") + StripTxtExtension(tag);
}

qint16 CaseSerialOfName(const QString& caption)
{
    if (!caption.startsWith(kCasePrefix))
        return 0;
    bool ok = false;
    const int serial = caption.mid(kCasePrefix.size()).toInt(&ok);
    return ok && serial > 0 && serial <= 32767 ? qint16(serial) : qint16(0);
}

namespace {

// DigestCase of `state`, whose whole file has the key `whole`.
CaseDigest DigestWithKey(const ModelState& state, QByteArray whole)
{
    CaseDigest digest;
    digest.whole = std::move(whole);
    // A data file is its observed data and their analyses: all of it is the user's input.
    digest.inputs = state.CaseMode != 0 ? digest.whole : CaseInputsKey(state);
    digest.results = HoldsSimulationResults(state);
    if (digest.whole.isEmpty() || digest.inputs.isEmpty())
        return {};
    return digest;
}

}  // namespace

CaseDigest DigestCase(const ModelState& state) { return DigestWithKey(state, CaseFileKey(state)); }

CaseDigest DigestCaseFile(const QString& path, const ModelState& scratch)
{
    // What is kept of a known case lacks its depth profiles only: the key of the whole file was
    // made with them.
    if (const std::shared_ptr<const KnownCaseFile> known = KnownCase(path, scratch))
        return DigestWithKey(*known->Case, known->Key);
    ModelState read;
    if (!ReadModelFile(scratch, read, path, false).ok)
        return {};
    return DigestCase(read);
}

bool CaseChangedSince(const CaseDigest& now, const CaseDigest& saved)
{
    if (now.whole.isEmpty() || saved.whole.isEmpty() || now.inputs != saved.inputs)
        return true;
    if (now.whole == saved.whole)
        return false;
    return now.results || !saved.results;
}

SavedCase DigestSavedCase(ModelState& state)
{
    SavedCase saved;
    saved.asSaved = DigestCase(state);
    saved.asPagesGiveItBack = saved.asSaved;
    if (state.CaseMode != 0)
        return saved;
    PageRecords records = PageRecordsOf(state);
    if (!StorePageValues(ShowPageValues(records, QLatin1Char('.')), records).Ok)
        return saved;
    // The case holds the pages' values while it is digested, and its own again after.
    SwapPageRecords(records, state);
    const auto back = qScopeGuard([&] { SwapPageRecords(records, state); });
    saved.asPagesGiveItBack = DigestCase(state);
    return saved;
}

bool CaseChangedSince(const CaseDigest& now, const SavedCase& saved)
{
    return CaseChangedSince(now, saved.asSaved) && CaseChangedSince(now, saved.asPagesGiveItBack);
}
