/*
 * Checks the model's path helpers with table-driven cases. The helpers cover adding a trailing
 * separator, stripping a ".txt" ending, and building the case and graph file names in the
 * temporary folder. They also turn a typed name into a save target or a refusal, judge whether a
 * target can be written, and tell whether a path lies in the temporary folder. The file-system
 * cases build their trees under a QTemporaryDir, so each run starts from an empty folder. Each row
 * loop wraps its checks in SCOPED_TRACE, so a failure names its row.
 */
#include "paths.h"

#include "modelstate.h"

#include "FileSystemUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include <sys/stat.h>

namespace {

// An input and the output expected for it, held as UTF-16 literals so a row can carry any
// character; QString::fromUtf16 turns each into a QString.
struct Row {
    const char16_t* in;
    const char16_t* out;
};

// Makes the folders `paths` below `root`; false when one cannot be made.
bool MakeFolders(const QDir& root, std::initializer_list<const char*> paths)
{
    // std::all_of stops at the first folder mkpath cannot make, so later ones are not tried; an
    // empty list gives true.
    return std::all_of(paths.begin(), paths.end(),
                       [&root](const char* path) { return root.mkpath(QString::fromLatin1(path)); });
}

TEST(AddTrailingBackslash, EndsInOneSeparator)
{
    // A bare path and one that already ends in a slash both come out with exactly one trailing
    // "/". The empty string becomes "/" rather than staying empty.
    const Row rows[] = {
        {u"/opt/permsim", u"/opt/permsim/"},
        {u"/opt/permsim/", u"/opt/permsim/"},
        {u"/", u"/"},
        {u"", u"/"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AddTrailingBackslash(QString::fromUtf16(r.in)), QString::fromUtf16(r.out));
}

TEST(StripTxtExtension, RemovesOnlyATrailingTxt)
{
    // Only an exact lower-case ".txt" at the very end is taken off, and only once. "a.txt.txt"
    // loses one ending, "notes.TXT" keeps its upper-case one, ".txt" alone becomes empty, and
    // "txt" without a dot is kept.
    const Row rows[] = {
        {u"PMSD012.txt", u"PMSD012"},
        {u"data.txt.bak", u"data.txt.bak"},
        {u"a.txt.txt", u"a.txt"},
        {u"PMSD012", u"PMSD012"},
        {u"notes.TXT", u"notes.TXT"},
        {u".txt", u""},
        {u"txt", u"txt"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StripTxtExtension(QString::fromUtf16(r.in)), QString::fromUtf16(r.out));
}

TEST(MakeTabFilePaths, CaseFilesInTheTemporaryFolder)
{
    ModelState state;
    state.TempFolder = QStringLiteral("/opt/permsim/ps6tmp");
    state.TabCaseFileName = QStringLiteral("PMSD001.txt");
    // MakeTabFilePaths returns the paths and also writes the case name back into the state. The
    // base "PMSD007" gets ".txt" for the model file and "G.txt" for the graph file, each joined to
    // TempFolder with one "/". TabCaseFileName changes from "PMSD001.txt" to "PMSD007.txt".
    const TabFilePaths paths = MakeTabFilePaths(state, QStringLiteral("PMSD007"));
    EXPECT_EQ(paths.ModelPath, "/opt/permsim/ps6tmp/PMSD007.txt");
    EXPECT_EQ(paths.GraphPath, "/opt/permsim/ps6tmp/PMSD007G.txt");
    EXPECT_EQ(state.TabCaseFileName, "PMSD007.txt");
}

TEST(SaveTargetOfName, APlainNameOrAPathFromTheFolderShown)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir top(root.path());
    // The tree is root/shown, root/cases and a plain file root/notes.txt. "shown" is the folder
    // passed first to SaveTargetOfName, and relative names are resolved against it.
    ASSERT_TRUE(MakeFolders(top, {"shown", "cases"}));
    QFile file(top.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct NameRow {
        const char* typed;  // after the root when `absolute`
        bool absolute;
        const char* path;     // the file without its extension, from the root; null: refused
        const char* refusal;  // a part of the refusal
    };
    const char* const noFile = "A file name must follow the last \"/\".";
    const char* const dots = "A file name cannot be \".\" or \"..\".";
    // Relative names resolve from "shown", with "." and ".." parts and doubled slashes folded
    // away; "..a" and inner or outer blanks belong to an ordinary name. A name is refused when its
    // last part is empty, "." or "..", or blanks only, or when its parent is missing or is a file
    // (notes.txt).
    const NameRow rows[] = {
        {"alpha", false, "shown/alpha", nullptr},
        {"./alpha", false, "shown/alpha", nullptr},
        {"../cases/beta", false, "cases/beta", nullptr},
        {"/cases//gamma", true, "cases/gamma", nullptr},
        {"a b.c", false, "shown/a b.c", nullptr},
        {"..a", false, "shown/..a", nullptr},
        {"cases/", false, nullptr, noFile},
        {"/", true, nullptr, noFile},
        {".", false, nullptr, dots},
        {"..", false, nullptr, dots},
        {"cases/.", false, nullptr, dots},
        {"cases/..", false, nullptr, dots},
        {"/cases/..", true, nullptr, dots},
        {"missing/delta", false, nullptr, "/shown/missing\ndoes not exist."},
        {"../notes.txt/delta", false, nullptr, "/notes.txt\ndoes not exist."},
        {"   ", false, nullptr, "A file name cannot be blanks only."},
        {"cases/ ", false, nullptr, "A file name cannot be blanks only."},
        {" a ", false, "shown/ a ", nullptr},
    };
    // Every row runs under both extensions. The extension is added to the name as typed: "a b.c"
    // becomes "shown/a b.c.pmsd", so an existing dot is not taken as an extension.
    for (const char* extension : {".pmsd", ".pmdt"}) {
        for (const NameRow& r : rows) {
            SCOPED_TRACE(::testing::Message() << r.typed << " " << extension);
            // Absolute rows start from the root path, which lies outside "shown", so they do not
            // depend on where the temporary folder was made.
            const QString typed = (r.absolute ? root.path() : QString()) + QString::fromLatin1(r.typed);
            const SaveTarget target = SaveTargetOfName(top.filePath(QStringLiteral("shown")), typed,
                                                       QString::fromLatin1(extension),
                                                       QStringLiteral("The case cannot be saved as"));
            if (r.path == nullptr) {
                // Every refusal starts with the lead text given, then the name exactly as typed in
                // quotes, a full stop and a line break, and only then its reason.
                EXPECT_TRUE(
                    target.Refusal.startsWith(QStringLiteral("The case cannot be saved as \"%1\".\n").arg(typed)))
                    << target.Refusal.toStdString();
                EXPECT_TRUE(target.Refusal.contains(QLatin1String(r.refusal))) << target.Refusal.toStdString();
                continue;
            }
            EXPECT_EQ(target.Refusal, QString());
            // An accepted name gives no refusal, the full path with the extension, and a Folder
            // equal to that path's parent. For example, "../cases/beta" yields Folder root/cases.
            EXPECT_EQ(target.Path, top.filePath(QString::fromLatin1(r.path) + QString::fromLatin1(extension)));
            EXPECT_EQ(target.Folder, QFileInfo(target.Path).path());
        }
    }
}

TEST(WriteRefusal, TellsWhyAFileCannotBeWrittenBeforeItIs)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir top(root.path());
    // mkpath makes "taken.pdf" as a folder inside "open", so that name is held by a directory
    // rather than a file.
    ASSERT_TRUE(MakeFolders(top, {"open/taken.pdf", "locked"}));
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                        | QFile::ExeOther;
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enter = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The root keeps only the owner's write bit, "open" lets everyone write, and "locked" may be
    // read and entered but not written. The execute bits are what let each folder be entered at
    // all.
    ASSERT_TRUE(QFile::setPermissions(root.path(), readOnly | enter | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(top.filePath(QStringLiteral("open")), everyone));
    ASSERT_TRUE(QFile::setPermissions(top.filePath(QStringLiteral("locked")), readOnly | enter));
    QFile kept(top.filePath(QStringLiteral("open/kept.pdf")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    // kept.pdf is given data and then made read-only for everyone, so writing over it, directly or
    // through to-kept.pdf, is refused.
    ASSERT_TRUE(kept.setPermissions(readOnly));

    const QString open = top.filePath(QStringLiteral("open"));
    const QString locked = top.filePath(QStringLiteral("locked"));
    // A name of 255 bytes is the longest most file systems take; "é" is two bytes.
    const QString longest = QString(251, u'n') + QStringLiteral(".pdf");
    // 251 "n" characters plus ".pdf" make 255 bytes. 126 "é" at two UTF-8 bytes each make 252
    // bytes, and ".pdf" brings that to 256.
    const QString tooLong = QString(126, u'\u00e9') + QStringLiteral(".pdf");
    QString deep = open;
    // Appending "/." names the same folder while the encoded path grows past 4200 bytes, beyond
    // the 4095-byte bound the refusal quotes, so only the path's length can cause that refusal.
    while (QFile::encodeName(deep).size() < 4200)
        deep += QStringLiteral("/.");
    // A pipe at the name: a save opening it for writing would wait for a reader for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(top.filePath(QStringLiteral("open/pipe.pdf"))).constData(), 0666), 0);
    // A link to the pipe is followed, as the save follows it.
    ASSERT_TRUE(
        QFile::link(top.filePath(QStringLiteral("open/pipe.pdf")), top.filePath(QStringLiteral("open/to-pipe.pdf"))));
    ASSERT_TRUE(
        QFile::link(top.filePath(QStringLiteral("open/kept.pdf")), top.filePath(QStringLiteral("open/to-kept.pdf"))));
    struct WriteRow {
        const char* name;
        QString folder;
        QString file;
        const char* refusal;  // a part of the refusal; null: none
    };
    const WriteRow rows[] = {
        {"a new file", open, QStringLiteral("new.pdf"), nullptr},
        {"a name of 255 bytes", open, longest, nullptr},
        {"a name of 256 bytes", open, tooLong, "is 256 bytes long"},
        {"a path of more than 4095 bytes", deep, QStringLiteral("new.pdf"),
         "bytes long; the system takes paths of at most 4095 bytes."},
        {"a folder that may not be written", locked, QStringLiteral("new.pdf"),
         "PERM-SIM may not write into the folder"},
        {"a folder at the path", open, QStringLiteral("taken.pdf"), "A folder of that name lies there"},
        // The atomic save takes no file that may not be written, though it could rename over it.
        {"a read-only file", open, QStringLiteral("kept.pdf"), "PERM-SIM may not write over the file"},
        {"a link to a read-only file", open, QStringLiteral("to-kept.pdf"), "PERM-SIM may not write over the file"},
        {"a pipe", open, QStringLiteral("pipe.pdf"), "What lies at that name is a pipe, not a file:"},
        {"a link to a pipe", open, QStringLiteral("to-pipe.pdf"), "What lies at that name is a pipe, not a file:"},
    };
    for (const WriteRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The target is built directly from the folder and the full path joined with one "/", so
        // no parsing of a typed name takes part.
        const SaveTarget target{r.folder, r.folder + QLatin1Char('/') + r.file, QString()};
        QString refusal;
        {
            // WriteRefusal runs only while asAnother exists; the inner braces end it before the
            // expectations and before the next row.
            const FileSystemUser asAnother(kAnotherUser);
            refusal = WriteRefusal(target);
        }
        // Only the new file and the 255-byte name are accepted; every other row must find its
        // reason inside the refusal text.
        if (r.refusal == nullptr) {
            EXPECT_EQ(refusal, QString());
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(r.refusal))) << refusal.toStdString();
    }
    // The reason the system gives, and nothing is left behind.
    {
        const FileSystemUser asAnother(kAnotherUser);
        // Besides its own wording, the refusal for the locked folder carries the system's error
        // text, "Permission denied".
        EXPECT_TRUE(WriteRefusal({locked, locked + QStringLiteral("/new.pdf"), QString()})
                        .contains(QStringLiteral("Permission denied")));
    }
    // After every check, "open" holds only what the test made, so WriteRefusal left behind neither
    // new.pdf nor the 255-byte name it accepted.
    EXPECT_EQ(QDir(open).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"kept.pdf", "pipe.pdf", "taken.pdf", "to-kept.pdf", "to-pipe.pdf"}));
    // Write permission is given back to the root and to "locked" so that the QTemporaryDir can
    // remove the tree when it goes out of scope.
    EXPECT_TRUE(QFile::setPermissions(root.path(), everyone));
    EXPECT_TRUE(QFile::setPermissions(locked, everyone));
}

TEST(IsInTempFolder, TheFolderAndWhatLiesInsideItUnderAnyName)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    const QDir root(program.path());
    ASSERT_TRUE(MakeFolders(root, {"ps6tmp/sub", "ps6tmp2"}));
    // "link" is a symbolic link to ps6tmp, so the same folder can be reached under another name.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("ps6tmp")), root.filePath(QStringLiteral("link"))));
    ModelState state;
    state.TempFolder = root.filePath(QStringLiteral("ps6tmp"));
    struct PathRow {
        const char* path;  // inside the program folder
        bool inside;
    };
    // A path counts as inside when it resolves to ps6tmp or below, even through the link, "..", a
    // trailing slash, or a child not yet made such as "new/x". These are outside: a sibling
    // sharing the prefix (ps6tmp2), the program folder itself ("" or "ps6tmp/.."), another letter
    // case (PS6TMP), and other folders.
    const PathRow rows[] = {
        {"ps6tmp", true},       {"ps6tmp/", true},          {"ps6tmp/sub", true},
        {"ps6tmp/new/x", true}, {"ps6tmp/../ps6tmp", true}, {"link", true},
        {"link/sub", true},     {"ps6tmp2", false},         {"", false},
        {"ps6tmp/..", false},   {"PS6TMP", false},          {"samples", false},
    };
    for (const PathRow& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(IsInTempFolder(state, root.path() + u'/' + QString::fromLatin1(r.path)), r.inside);
    }
    // An empty path is not inside. With a default-constructed ModelState, not even the folder the
    // other state names is inside.
    EXPECT_FALSE(IsInTempFolder(state, QString()));
    EXPECT_FALSE(IsInTempFolder(ModelState{}, state.TempFolder));
}

}  // namespace
