// Defaults of the graph formatting records and the graph settings file of a case.
#pragma once

#include "modelstate.h"

#include <QString>

// Paper of the current printer as a paper code and an orientation (1 portrait, 2 landscape).
// Zeros stand for no printer, or a printer that reports nothing; they give A4 portrait.
struct PrinterPage {
    qint16 PaperSize = 0;
    qint16 Orientation = 0;
};

// Colour value with red in the low byte, as the graph records store colours.
constexpr qint32 Rgb(int red, int green, int blue) { return qint32(red | (green << 8) | (blue << 16)); }

// Gives the page layouts, titles, axis and layer captions, axes, legends, notes and skin
// line styles of every graph kind their defaults, and zeroes the graph-window load counters.
// Series and error-bar styles are left to the graph series preparation.
void SetGraphDefaults(ModelState& state, const PrinterPage& printer);

// Writes the series styles, error-bar styles and note lines of the five graph kinds (95
// lines) to `path`, atomically. Texts are escaped so that commas, double quotes, backslashes
// and line breaks read back unchanged. False on failure, with the reason in `error`.
bool WriteGraphSettingsFile(const QString& path, const ModelState& state, QString* error = nullptr);
// The bytes WriteGraphSettingsFile writes.
QByteArray GraphSettingsFileBytes(const ModelState& state);

// Reads a file written by WriteGraphSettingsFile into the same fields of `state`. The fields
// change only when the whole file reads; a missing, short or malformed file leaves `state`
// as it was and returns false, with the reason in `error`.
bool ReadGraphSettingsFile(const QString& path, ModelState& state, QString* error = nullptr);
