#include "controls/ControlFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

bool present(const QString &name)
{
    return !name.isEmpty() && QFontDatabase::hasFamily(name);
}

// A substitute that the application itself set for the name (QFont::insertSubstitution) and that is present,
// else the name when present, else nothing.
QString available(const QString &name)
{
    for (const QString &s : QFont::substitutes(name))
        if (present(s))
            return QFontInfo(QFont(s)).family(); // the family as the database spells it (substitutes are lower case)
    return present(name) ? name : QString();
}

} // namespace

QString FixedFontFamily(const QString &name)
{
    if (const QString family = available(name); !family.isEmpty())
        return family;
    // Some platforms (the offscreen one among them) answer the general font for the fixed one: then the font
    // configuration's generic monospace family is asked for.
    const QFontInfo info(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (info.fixedPitch())
        return info.family();
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    return QFontInfo(mono).family();
}

QString TextFontFamily(const QString &name)
{
    const QString family = available(name);
    return family.isEmpty() ? QApplication::font().family() : family;
}
