// The one place where the typefaces that graph records name are matched to installed ones.
#pragma once

#include <QFont>
#include <QString>

struct GraphItem;

/// The family installed under the name "DejaVu Sans": the face every missing one maps to.
inline constexpr char kFallbackTypeface[] = "DejaVu Sans";

/// The installed family that draws text asked for in `family`: the family itself when the
/// machine has it, else kFallbackTypeface (the Windows faces "Tahoma" and "MS UI Gothic" of the
/// defaults are missing on Linux). Needs a running QGuiApplication.
QString InstalledTypeface(const QString& family);

/// The upright font of a graph record: its face mapped by InstalledTypeface, its size in
/// points and its style flags (-1 is true, any other value false).
QFont ItemFont(const GraphItem& item);
