#include "CaseRecords.h"

#include "captions.h"
#include "casememo.h"
#include "defaults.h"
#include "modelstate.h"
#include "pagestore.h"
#include "paths.h"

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

CaseDigest DigestCase(const ModelState& state)
{
    CaseDigest digest;
    // The key of the file that saving would write, made without writing out a long run's results.
    digest.whole = CaseFileKey(state);
    if (state.CaseMode != 0) {
        // A data file is its observed data and their analyses: all of it is the user's input.
        digest.inputs = digest.whole;
    } else {
        ModelState inputs = state;
        ClearResultArrays(inputs);
        digest.inputs = CaseFileKey(inputs);
    }
    if (digest.whole.isEmpty() || digest.inputs.isEmpty())
        return {};
    return digest;
}

bool CaseChangedSince(const CaseDigest& now, const CaseDigest& saved)
{
    if (now.whole.isEmpty() || saved.whole.isEmpty() || now.inputs != saved.inputs)
        return true;
    const bool holdsResults = now.whole != now.inputs;
    return holdsResults && now.whole != saved.whole;
}

SavedCase DigestSavedCase(const ModelState& state)
{
    SavedCase saved;
    saved.asSaved = DigestCase(state);
    saved.asPagesGiveItBack = saved.asSaved;
    if (state.CaseMode == 0) {
        PageRecords records = PageRecordsOf(state);
        if (StorePageValues(ShowPageValues(records, QLatin1Char('.')), records).Ok) {
            ModelState shown = state;
            CommitPageRecords(records, shown);
            saved.asPagesGiveItBack = DigestCase(shown);
        }
    }
    return saved;
}

bool CaseChangedSince(const CaseDigest& now, const SavedCase& saved)
{
    return CaseChangedSince(now, saved.asSaved) && CaseChangedSince(now, saved.asPagesGiveItBack);
}
