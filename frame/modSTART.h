// Start-up initialisation and shut-down clean-up of the program, and the platform queries
// they and the program's entry use: printers and the locale.
#pragma once

#include "graphsettings.h"

#include <QLocale>
#include <QString>

#include <cstddef>

struct ModelState;
class QPainter;
class QPrinter;

// Paper code of A4 and the portrait orientation: the printer settings without a printer.
inline constexpr qint16 kPaperA4 = 9;
inline constexpr qint16 kOrientationPortrait = 1;
inline constexpr qint16 kOrientationLandscape = 2;

// Brings `state` from its all-zero start to a usable first case. `state.AppFolder`,
// `UiCountry` and `DecimalComma` must be set. Returns false when the temporary folder
// "ps6tmp" could not be made (CreateFreshFolder); the program cannot run, and `noTempFolder`,
// when given, receives why and what the user can do.
// A settings file that was refused or cannot be read leaves the default settings, and
// `settingsUnread`, when given, receives what the user is to be told of it (else it is emptied).
bool InitializeApplication(ModelState& state, QString* settingsUnread = nullptr, QString* noTempFolder = nullptr);

// Ends the temporary folder, closes the graph windows, returns `state` to its all-zero start and
// puts the program's printer back to the paper noted at start-up. Only the working files are
// removed from the folder the start made (IsWorkingFileName), and the folder itself only while its
// path still names it and nothing else is in it; nothing is reached through a link. Returns what
// the user is to be told: empty, or that something else lay at the folder's path, or what else the
// folder holds, and that it was left as it is.
QString CleanUpOnExit(ModelState& state);

// Number of printers the system offers; 0 means there is no printer.
int CountPrinters();

// English name of the locale's country in upper case ("JAPAN"); empty when the locale names
// no country.
QString GetSystemCountryName(const QLocale& locale = QLocale::system());

// The locale's decimal separator.
QString GetDecimalSeparator(const QLocale& locale = QLocale::system());

// `DecimalComma` for a decimal separator: 0 for ".", 1 for ","; any other text keeps
// `current`.
qint16 DecimalCommaFor(const QString& separator, qint16 current);

// The paper to restore at exit: A4 portrait without printers, else `current` with a paper
// size of 0 read as A4 and an orientation of 0 as portrait.
PrinterPage StartupPrinterPage(int printerCount, PrinterPage current);

// The paper of the system's default printer (or of its first printer) as paper code and
// orientation; zeros when there is no printer.
PrinterPage CurrentPrinterPage();

// The program's own printer: the printer, paper, orientation and ink that Print chose, so the
// system's printer settings are never changed. Each print job prints on a printer of its own set
// as this one is.
QPrinter& ProgramPrinter();

// Keeps `job`, a painter on `printer` whose end memory ran short for, and takes both over until
// the job is ended (EndUnendedPrintJob), which deletes both. Never deleted while active, as its
// destructor would end it.
void KeepUnendedPrintJob(QPainter* job, QPrinter* printer);

// Ends the job kept by KeepUnendedPrintJob, if any, and deletes it and its printer. False, the job
// still kept, while memory is still short for its end.
bool EndUnendedPrintJob() noexcept;

// What the end of the application does with the printers, whose print engines need the
// application object: the job kept is ended, or, while memory is still short for its end, let go
// with its printer (kept, never ended nor deleted); the program's printer is deleted. The next
// ProgramPrinter() makes a new printer.
void ReleaseProgramPrinter() noexcept;

// True when `name` is the name of a file that the program makes in its temporary folder: the
// working files "pmsdtemp.txt" and "pmsdgtmp.txt", a case's file and its graph settings file
// ("PMSD001.txt", "PMSD001G.txt"), the engine's exchange files, and each of these under the name
// it has while it is written or replaced (WorkingFiles, or a save file's).
bool IsWorkingFileName(const QString& name);
// The same for the `length` bytes of a name at `name` as the file system holds it. Async-signal-safe:
// a handler of a fatal signal tells the working files by it.
bool IsWorkingFileName(const char* name, std::size_t length);

// Creates `path` as an empty folder that only this user may enter, holds it for as long as this
// program runs (an flock lock on the folder, which a later start meets whatever became of the lock
// file) and notes it as the temporary folder (tempfolder.h) through the one descriptor through
// which it was checked. A folder that a start of this program left there (a run that ended without
// its clean-up) is emptied and taken: one of this user's that no running program holds, closed to
// other users, that holds nothing but this user's files with working-file names. Anything else
// that lies there (a folder a running program holds, another user's folder, a folder holding another
// file, a file, a link) is left as it is: false, with what lies there and what the user can
// do in `why`, as also when the folder cannot be made or held.
bool CreateFreshFolder(const QString& path, QString& why);
