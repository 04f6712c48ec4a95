// What an aid window says while one of its buttons is greyed: which boxes hold a text that is
// no number they can take, and what each greyed button waits for.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// @brief A box of an aid as its line of wants reads it.
struct AidBox {
    QString Caption;    // as the dialog names the box (CaptionAsName)
    QString Text;       // what the box shows
    bool InUse = true;  // a box the dialog does not read now is not told
};

// @brief A command button and the conditions it waits for, such as "Dsc [cm2/s] > 0"; a button
// without conditions may be used.
struct AidButton {
    QString Caption;  // as the button shows it, without its access key
    QStringList Needs;
};

// True when `text` is no number a box can take (ParseLocaleDouble): not a whole number ("abc",
// "12abc", "1e", the other decimal mark as in "1.5" under ','), or one beyond a double ("1e999").
// A blank text is not told: the boxes read it as 0.
bool HoldsNoNumber(QStringView text, QChar decimalSeparator);

// What OK waits for while the results shown belong to other values than those shown, or to
// none: the Calculate button `calculate` run on the values shown.
QString CalculatedNeed(const QString& calculate);

// The line of wants: every box in use whose text HoldsNoNumber, as
// `caption: "text" is not a number this box can hold.`, then for every button with conditions
// `caption needs: a; b`, the buttons apart by ". ". Empty when nothing is wanted.
QString AidWantsText(const std::vector<AidBox>& boxes, const std::vector<AidButton>& buttons, QChar decimalSeparator);
