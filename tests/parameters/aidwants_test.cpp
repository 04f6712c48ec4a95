// What an aid says while a button is greyed: the boxes holding no number and what each
// button waits for, without a window.
#include "aidwants.h"

#include <gtest/gtest.h>

namespace {

// The boxes read a text whole: what is no number, a number not yet finished, or one they cannot
// take is told; what reads as a number (even one the gates refuse) is not.
TEST(AidWants, TextsThatHoldNoNumber)
{
    struct Row {
        const char* text;
        char separator;
        bool noNumber;
    };
    const Row rows[] = {
        {"1e999", '.', true}, {"-1e999", '.', true},     {"abc", '.', true},   {".", '.', true},
        {"-", '.', true},     {"e5", '.', true},         {"1.5", ',', true},   {"1,5", '.', true},
        {"12abc", '.', true}, {"1e", '.', true},         {"1,5E+", ',', true}, {"", '.', false},
        {"   ", '.', false},  {"0", '.', false},         {"-3", '.', false},   {"1e-320", '.', false},
        {"1,5", ',', false},  {" 2.5E+01 ", '.', false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HoldsNoNumber(QString::fromLatin1(r.text), QLatin1Char(r.separator)), r.noNumber);
    }
}

TEST(AidWants, BoxesFirstThenWhatEachButtonNeeds)
{
    const std::vector<AidBox> boxes = {{QStringLiteral("A"), QStringLiteral("1e999"), true},
                                       {QStringLiteral("B"), QStringLiteral("abc"), false},
                                       {QStringLiteral("C"), QStringLiteral("0"), true},
                                       {QStringLiteral("D"), QStringLiteral("x"), true}};
    const AidButton calculate{QStringLiteral("Calculate"), {QStringLiteral("A > 0"), QStringLiteral("C > 0")}};
    const AidButton ok{QStringLiteral("OK"), {QStringLiteral("Calculate on the values shown")}};
    struct Row {
        std::vector<AidBox> boxes;
        std::vector<AidButton> buttons;
        QString text;
    };
    const Row rows[] = {
        {boxes,
         {calculate, ok},
         QStringLiteral("A: \"1e999\" is not a number this box can hold. D: \"x\" is not a number this box can "
                        "hold. Calculate needs: A > 0; C > 0. OK needs: Calculate on the values shown")},
        {{},
         {AidButton{QStringLiteral("Calculate"), {}}, ok},
         QStringLiteral("OK needs: Calculate on the values shown")},
        {{boxes[2]}, {AidButton{QStringLiteral("OK"), {}}}, QString()},
        {{boxes[0]}, {}, QStringLiteral("A: \"1e999\" is not a number this box can hold.")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        EXPECT_EQ(AidWantsText(r.boxes, r.buttons, QLatin1Char('.')), r.text);
    }
}

}  // namespace
