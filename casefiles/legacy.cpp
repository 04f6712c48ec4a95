#include "legacy.h"

#include "legacy_common.h"

#include <QStringLiteral>

bool ReadLegacyCase(ItemReader& in, ModelState& s, qint16 lineModelType, qint16& dataType,
                    bool headerOnly, bool dataFile)
{
    ApplyLegacyBaseline(s);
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
    return CheckLegacyIndexes(in, s, dataType);
}
