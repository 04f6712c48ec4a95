// Fuzz entry point of the graph settings file reader. Any file must be either refused with a
// reason, leaving the case's styles exactly as they were, or read; styles that were read must
// save and read back to the very same styles.
#include "fuzz_support.h"
#include "graphsettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// The reader takes a path, so each input goes through a file of a folder of this process.
QString FilePath(const char* name)
{
    static QTemporaryDir folder;
    Require(folder.isValid());
    return folder.filePath(QString::fromLatin1(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = FilePath("input.txt");
    {
        QFile file(input);
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    ModelState state = NewCaseState();
    QString error;
    if (!ReadGraphSettingsFile(input, state, &error)) {
        Require(!error.isEmpty() && state == NewCaseState());
        return 0;
    }
    const QString saved = FilePath("saved.txt");
    Require(WriteGraphSettingsFile(saved, state, &error));
    ModelState again = NewCaseState();
    Require(ReadGraphSettingsFile(saved, again, &error));
    Require(again == state);
    return 0;
}
