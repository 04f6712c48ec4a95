// Checks of what a user sees in a rendered window: no caption cut short, no control lying over
// another; and the folder the test pictures go to.
#pragma once

#include "FrameWidgets.h"
#include "ModelPictures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace layoutcheck {

// Controls a user reads or types into; their children are part of them.
inline bool IsLeaf(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const FlexGrid*>(w)
           || qobject_cast<const ModelPicture*>(w) || qobject_cast<const UpDown*>(w);
}

inline void CollectShown(QWidget* parent, QList<QWidget*>& shown)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->objectName().isEmpty())
            continue;
        if (IsLeaf(child) || qobject_cast<QGroupBox*>(child))
            shown.append(child);
        if (!IsLeaf(child))
            CollectShown(child, shown);
    }
}

inline QString Name(const QWidget* w) { return w->objectName(); }

// The caption text of a control and the width it has for it, or an empty caption.
inline std::pair<QString, int> CaptionRoom(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && !label->wordWrap())
        return {label->text(), label->contentsRect().width()};
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return {group->title(), group->width() - 16};
    if (const auto* option = qobject_cast<const QAbstractButton*>(w)) {
        if (qobject_cast<const QPushButton*>(w))
            return {option->text(), option->width() - 8};
        // The indicator and its gap come before the caption.
        return {option->text(), option->width() - 22};
    }
    return {};
}

// Problems of the page in view: captions wider than their room, controls over each other.
inline QStringList LayoutProblems(QWidget* page)
{
    QStringList problems;
    QList<QWidget*> shown;
    CollectShown(page, shown);
    for (QWidget* w : shown) {
        auto [caption, room] = CaptionRoom(w);
        caption.remove(QLatin1Char('&'));
        if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > room)
            problems.append(QStringLiteral("%1 cut: \"%2\"").arg(Name(w), caption));
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(page, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(page, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                problems.append(QStringLiteral("%1 over %2").arg(Name(a), Name(b)));
        }
    }
    return problems;
}

// True when the text of word-wrapped `label` needs more room than the label has, so that a
// part of it is not shown.
inline bool WrappedTextCut(const QLabel* label)
{
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QRect needed = label->fontMetrics().boundingRect(QRect(room.topLeft(), QSize(room.width(), 100000)),
                                                           Qt::TextWordWrap, label->text());
    return needed.width() > room.width() || needed.height() > room.height();
}

inline QString ShotFolder(const QTemporaryDir& fallback)
{
    const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                         : fallback.path();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace layoutcheck
