// The pictures of the title window, the About window and the Calculation Options dialog,
// drawn by the program itself.
#pragma once

#include <QPixmap>
#include <QSize>

// The title window's picture: product name, subtitle, version and a skin cross-section.
// `version` is the text shown after "Version ".
QPixmap DrawTitlePicture(QSize size, const QString& version);

// The About window's banner: the product's emblem, name and subtitle.
QPixmap DrawAboutPicture(QSize size);

// The series formula of the concentration-depth profile in the stratum corneum, black on a
// transparent ground, as the series-terms choice of the Options dialog shows it.
QPixmap DrawFickSeriesPicture();
