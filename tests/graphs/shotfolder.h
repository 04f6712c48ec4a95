// Where the window tests of the graphs save their pictures to be looked at: PERMSIM_SHOT_DIR
// when it is set, else a scratch folder removed at exit.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

inline QString ShotFolder()
{
    static QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                         : scratch.path();
    QDir().mkpath(folder);
    return folder;
}
