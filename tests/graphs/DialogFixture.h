// Support of the print and format dialog tests: graph windows that note what the dialogs ask
// of them, answering the modal common dialogs, and pictures of the dialogs.
#pragma once

#include "canvas.h"
#include "graphpageview.h"

#include "defaults.h"
#include "modelstate.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

// A graph window that draws nothing and notes each request.
class NotingGraphWindow : public QWidget, public GraphPageView {
public:
    QRectF ShownArea() const override { return shownArea; }
    void ComposePage(Canvas& page, QPointF origin) override
    {
        calls.append(QStringLiteral("compose"));
        origins.append(origin);
        if (compose)
            compose(page);
    }
    void RedrawTitle() override { calls.append(QStringLiteral("title")); }
    void RedrawPlot() override { calls.append(QStringLiteral("plot")); }
    void RedrawLegendAndNote() override { calls.append(QStringLiteral("legend")); }

    QStringList calls;
    QList<QPointF> origins;
    QRectF shownArea{0, 0, 1440, 1440};  // twips on the sheet
    std::function<void(Canvas&)> compose;
};

// Answers the modal dialog named `name` that opens while it lives: `answer` sets it up and
// returns true to accept or false to reject it. The dialog is looked for until it shows.
class ModalAnswerer : public QObject {
public:
    ModalAnswerer(const QString& name, std::function<bool(QDialog*)> answer) : m_name(name), m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { AnswerOpenDialog(); });
        m_timer.start();
    }
    int Answered() const { return m_answered; }

private:
    void AnswerOpenDialog()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != m_name || !dialog->isVisible())
            return;
        ++m_answered;
        if (m_answer(dialog))
            dialog->accept();
        else
            dialog->reject();
    }
    QString m_name;
    std::function<bool(QDialog*)> m_answer;
    QTimer m_timer;
    int m_answered = 0;
};

// Saves a picture of `dialog` as it shows now, where PERMSIM_SHOT_DIR says (else nowhere).
inline void Shoot(QWidget* dialog, const QString& name)
{
    const QString keep = qEnvironmentVariable("PERMSIM_SHOT_DIR");
    QApplication::processEvents();
    const QImage picture = dialog->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (!keep.isEmpty())
        picture.save(keep + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The model defaults and a noting graph window in every graph window slot.
class GraphDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Model() = ModelState{};
        SetModelDefaults(Model(), PrinterPage{});
        for (int k = 0; k < kGraphKindCount; ++k) {
            windows[std::size_t(k)] = std::make_unique<NotingGraphWindow>();
            Windows().GraphWindow[std::size_t(k)] = windows[std::size_t(k)].get();
        }
    }
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top) != nullptr && top->isVisible())
                top->close();
        }
        QApplication::processEvents();
        for (auto& slot : Windows().GraphWindow)
            slot = nullptr;
        Model() = ModelState{};
    }
    NotingGraphWindow& Window(int kind) { return *windows[std::size_t(kind)]; }
    template <class T = QWidget> T* Find(QWidget* dialog, const QString& name)
    {
        T* control = dialog->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }

    std::array<std::unique_ptr<NotingGraphWindow>, kGraphKindCount> windows;
};
