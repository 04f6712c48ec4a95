// The user's locale as the program takes it at start-up: Qt's default locale and the decimal
// separator the program reads from it, for tests that type under a point and a comma locale.
#pragma once

#include "modSTART.h"
#include "modelstate.h"

#include <QLocale>

inline const QLocale& PointLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

inline const QLocale& CommaLocale()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

// Makes a locale the user's while it lives; the locale and separator before come back after.
class UserLocale {
public:
    UserLocale() = default;
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;
    ~UserLocale()
    {
        QLocale::setDefault(m_before);
        Model().DecimalComma = m_comma;
    }

    void Use(const QLocale& locale)
    {
        QLocale::setDefault(locale);
        Model().DecimalComma = DecimalCommaFor(GetDecimalSeparator(QLocale()), Model().DecimalComma);
    }

private:
    QLocale m_before;
    qint16 m_comma = Model().DecimalComma;
};
