// A home folder of the test's own: HOME and the folder of the user-folder settings point into
// it for the object's lifetime, so the user's documents folder is the test's.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class HomeFolder {
public:
    explicit HomeFolder(const QString& home)
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")),
          m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    }
    ~HomeFolder()
    {
        qputenv("HOME", m_home);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_home;
    QByteArray m_config;
    bool m_hadConfig;
};
