// What the Open dialog shows of a file and whether a purpose may use it; no widgets.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct ModelState;

// What the Open dialog was opened for (OpenDialogPurpose).
enum OpenPurpose : qint16 {
    kOpenModelFile = 0,        // a model file becomes the current case
    kOpenDataFile = 1,         // a data file becomes the current case
    kImportInVitroData = 2,    // fluxes and lag times into the in vitro calculator
    kImportPkParameters = 3,   // fitted compartment parameters into the pharmacokinetics page
    kImportDeconvolution = 4,  // unit impulse response and dose into the deconvolution frame
};

// File pattern of the Open dialog's file list for `purpose`.
QString OpenFilePattern(qint16 purpose);

// True when a file of `dataType` and format `versionCode` may be used for `purpose`: any file
// may be opened as a case; the in vitro import takes skin permeation data of 5.00 or later;
// the two pharmacokinetic imports take pharmacokinetic data of the layouts that store the
// fitted parameters (500, 510, 520, 600, 610). Whether such a file holds the values an import
// takes is known only from the whole file, when it is opened (pkimports.h).
bool OpenPurposeAccepts(qint16 purpose, qint16 dataType, qint16 versionCode);

// The preview of a file read header-only into `header` (dataType its data type), one line per
// element joined by CR LF. Dates that are not valid show as "-".
QString FilePreviewText(const QString& fileName, const QDateTime& created, const QDateTime& modified,
                        const ModelState& header, qint16 dataType);

// The preview of a file that could not be read: its name and dates, then `why`.
QString UnreadableFilePreviewText(const QString& fileName, const QDateTime& created, const QDateTime& modified,
                                  const QString& why);

// A number as the import writes it into a text box: general form with the user's decimal
// separator, a value that is not negative preceded by one blank.
QString ImportNumberText(double value, QChar decimalSeparator);
