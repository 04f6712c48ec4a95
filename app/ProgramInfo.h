// The program's name and version.
#pragma once

#include <QString>

inline constexpr int kVersionMajor = PERMSIM_VERSION_MAJOR;
inline constexpr int kVersionMinor = PERMSIM_VERSION_MINOR;
inline constexpr int kVersionRevision = PERMSIM_VERSION_REVISION;

// "major.minor.revision" with the revision in four digits: 6, 1, 11 gives "6.1.0011".
inline QString FormatVersionNumber(int major, int minor, int revision)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision, 4, 10, QLatin1Char('0'));
}
