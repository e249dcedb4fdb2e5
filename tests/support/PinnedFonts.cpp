#include "tests/support/PinnedFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace testsupport {
namespace {

const QString FontDir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// The family of the first file; every file of the list is loaded (regular and bold faces).
QString load(const QStringList &files)
{
    QString family;
    for (const QString &f : files) {
        const int id = QFontDatabase::addApplicationFont(FontDir + f);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            std::fprintf(stderr, "tests: the font %s is missing; scripts/setup installs fonts-dejavu-core\n",
                         qPrintable(FontDir + f));
            std::abort();
        }
        if (family.isEmpty())
            family = families.first();
    }
    return family;
}

} // namespace

QString pinnedMonoFamily()
{
    static const QString family = load({QStringLiteral("DejaVuSansMono.ttf"), QStringLiteral("DejaVuSansMono-Bold.ttf")});
    return family;
}

QString pinnedSansFamily()
{
    static const QString family = load({QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")});
    return family;
}

void pinApplicationFonts()
{
    QFont f = QApplication::font();
    f.setFamilies({pinnedSansFamily()});
    QApplication::setFont(f);
    // The families the controls and forms name stand for the pinned ones, also where a machine has them.
    QFont::insertSubstitution(QStringLiteral("Courier New"), pinnedMonoFamily());
    for (const char *text : {"MS Sans Serif", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(text), pinnedSansFamily());
}

} // namespace testsupport
