#pragma once
// A settings file in the private-profile layout: "[Section]" header lines and
// "key=value" lines. Our own reader and writer, because the program's reading
// rules (an empty value is not a missing key, leading-number values) and the
// promise that writing one key leaves every other line alone are not ones that
// QSettings keeps.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <vector>

/// @brief The lines of one settings file, read, changed key by key and saved whole.
class IniFile {
public:
    /// Bytes a settings file may hold: a few short lines, with ample room.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    /// What Load found at its path.
    enum class Loaded {
        Read,     // the file, read whole; a missing file reads as an empty one
        Refused,  // no regular file (a link, a pipe, a folder): not read, it reads as an empty
                  // file, and a save puts a file in its place
        Failed,   // a file that could not be read whole: a save would drop its lines
    };

    /// Reads the file at `path`. The file may lie in a folder that other users may change, so
    /// only a regular file of at most kMaxBytes is read, without following a
    /// link and without waiting on what lies there (ReadFileAtPath). `message` says why a file
    /// was refused or could not be read.
    Loaded Load(const QString& path, QString& message);

    /// The value of `key` in `section`: names compared without regard to letter
    /// case, the first matching section and key taken, blanks around the value
    /// and one pair of enclosing quotes removed. Empty: the section or the key
    /// is missing (a key written as "key=" gives an empty text, not nothing).
    std::optional<QString> Value(QStringView section, QStringView key) const;

    /// Sets `key` of `section` to `value`: an existing key line is replaced, a
    /// new key goes after the last line of its section, a new section at the end
    /// of the file. A value with blanks at either end is written in quotes so
    /// that it reads back unchanged. False: a name or the value holds a line
    /// break, or a name is empty or not a valid name; nothing is changed.
    bool SetValue(QStringView section, QStringView key, const QString& value);

    /// Writes every line, ended by CR LF, to a temporary file beside `path` and
    /// renames it over `path`, so a failed save leaves the old file whole. Nothing is
    /// written through a link: one at `path` is replaced (SaveFileBytesNoFollow).
    /// False: the file could not be written; `message` says why.
    bool Save(const QString& path, QString& message) const;

private:
    // Raw bytes, so that lines which are not valid UTF-8 are saved unchanged.
    std::vector<QByteArray> m_lines;
    bool m_byteOrderMark = false;
};
