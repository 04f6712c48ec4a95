// The main window with its first case, and the steps the page tests share: choosing the
// model on the step-0 pane and looking at the page controls.
#pragma once

#include "CaseFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

class PagesWindowTest : public CaseWindowTest {
protected:
    // Chooses the model on the step-0 pane as a user does.
    void ChooseModel(const ModelChoiceRecord& c)
    {
        Ctl<QRadioButton>(frmSPACE::ElementName("optM0", c.Formulation))->click();
        Ctl<QRadioButton>(frmSPACE::ElementName("optM02", c.SkinLayers))->click();
        const qint16 flags[4] = {c.Binding, c.Metabolism, c.Iontophoresis, c.Pharmacodynamics};
        for (int i = 0; i < 4; ++i)
            Ctl<QCheckBox>(frmSPACE::ElementName("chkP", i))->setChecked(flags[i] != 0);
    }

    // The box takes typing: enabled and not locked.
    bool Editable(const QString& name)
    {
        auto* box = Ctl<QLineEdit>(name);
        return box != nullptr && box->isEnabled() && !box->isReadOnly();
    }

    // The members of control array `base` that are visible.
    QList<int> VisibleMembers(const QString& base)
    {
        QList<int> visible;
        const QList<QWidget*> members = Form().ControlArray<QWidget>(base);
        for (int i = 0; i < members.size(); ++i) {
            if (members[i]->isVisible())
                visible.append(i);
        }
        return visible;
    }
};
