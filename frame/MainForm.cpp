#include "MainForm.h"

#include <QLoggingCategory>
#include <QSet>

namespace {

Q_LOGGING_CATEGORY(lcControlNames, kControlNameCategory)

MainForm* g_mainWindow = nullptr;

}  // namespace

MainForm* MainWindow() { return g_mainWindow; }

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) { g_mainWindow = this; }

MainForm::~MainForm()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

QWidget* MainForm::Control(const QString& name) const
{
    QWidget* control = m_controls.value(name, nullptr);
    // An empty name stands for no control (a box without a unit list).
    if (control == nullptr && !name.isEmpty()) {
        // A name is looked up over and over (each refresh of a page); it is told once.
        static QSet<QString> told;
        if (!told.contains(name)) {
            told.insert(name);
            qCWarning(lcControlNames, "No control named \"%s\" on the main window", qPrintable(name));
        }
    }
    return control;
}

QString MainForm::ElementName(const QString& base, int index) { return base + '(' + QString::number(index) + ')'; }

void MainForm::RegisterControl(QWidget* control) { m_controls.insert(control->objectName(), control); }
