#include "legacy.h"

#include "legacy_common.h"

#include "defaults.h"
#include "modelfile.h"

#include <QStringLiteral>

namespace {

// Gives the upgraded case the form in which the current layout stores it, so that it saves
// and reopens unchanged.
void SettleInCurrentLayout(ModelState& s, qint16 dataType)
{
    // One output time is no run: the layout keeps no results for it.
    if (s.CaseMode == 0 && s.LastTimeIndex == 0) {
        ClearResultArrays(s);
        s.ResultMaxima.EffectSiteConc = 0;
        s.ResultMaxima.Effect = 0;
    }
    // No deconvolution is stored as one empty row; a count of 0 reads back as 1.
    if (dataType == 3 && s.PkRoute == 0 && s.DataCount2 == 0) {
        s.DataCount2 = 1;
        for (std::vector<double>* array : {&s.DataTime2, &s.BloodConcB, &s.BloodConcC, &s.AmountA})
            Keep(*array, 2);
    }
}

}  // namespace

bool ReadLegacyCase(ItemReader& in, ModelState& s, qint16 lineModelType, qint16& dataType, bool headerOnly,
                    bool dataFile)
{
    ApplyCaseBaseline(s);
    bool ok = false;
    switch (s.FileVersionCode) {
    case 520:
    case 510:
    case 500:
        ok = ReadModelFileV5(in, s, dataType, headerOnly);
        break;
    case 410:
    case 400:
        ok = ReadModelFileV4(in, s, dataType, headerOnly);
        break;
    case 300:
        ok = ReadModelFileV3(in, s, dataType, headerOnly);
        break;
    case 200:
        dataType = dataFile ? 1 : 0;
        ok = ReadModelFileV2(in, s, dataType, headerOnly);
        break;
    case 112:
    case 110:
    case 100:
        dataType = dataFile ? 1 : 0;
        ok = ReadModelFileV1(in, s, dataType, headerOnly);
        break;
    case 0:
    case -1:
        s.ModelChoice.ModelType = lineModelType;
        dataType = dataFile ? 1 : 0;
        ok = ReadModelFileV0(in, s, dataType, headerOnly);
        break;
    default:
        return in.Fail(QStringLiteral("format version %1 cannot be read").arg(s.FileVersionCode));
    }
    if (!ok)
        return false;
    // A header-only read stops before the upgrade has settled the codes.
    if (headerOnly)
        return true;
    SettleInCurrentLayout(s, dataType);
    if (!CheckLegacyIndexes(in, s, dataType))
        return false;
    // Derived values (depths, rescaled rates, profiles times Cs, the AUC) can overflow where
    // the stored ones did not; the case must be one the current format can hold.
    ModelState saved = s;
    saved.DataType = dataType;
    QByteArray bytes;
    const FileResult storable = BuildModelFile(saved, true, bytes);
    return storable.ok || in.Fail(storable.message);
}
