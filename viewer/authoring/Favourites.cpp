/*
 * Reads and writes the favourites text as four brace-closed blocks of CR LF lines, and builds the
 * chooser's state from an input string whose first character picks the mode. StartFavourites fills
 * FavLists from the file, then places the page's Chr(1)-separated fields either in front of the
 * lists or into the current values. FavOfferSave and FavSaveCurrent work on those current values.
 * FavSamples decides which lines become samples, and FavHit and FavChoice count over the same
 * samples, so the index a click yields picks the entry OK returns.
 */
#include "viewer/authoring/Favourites.h"

#include "platform/forms/Colors.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"

#include <QFileInfo>
#include <QLoggingCategory>

using namespace vb;

Q_LOGGING_CATEGORY(lcFavourites, "nelgar.authoring.favourites")

namespace viewer::authoring {

namespace {

// This order is both the order FavourFileText writes the blocks in and the order ReadFavourites
// reads them back.
const QString kHeaders[] = {QStringLiteral("BackColor{"), QStringLiteral("BackPicture{"),
                            QStringLiteral("TextColor{"), QStringLiteral("Baget{")};

bool isNumber(const QString &v)
{
    bool ok = false;
    v.trimmed().toDouble(&ok);
    return ok && !v.trimmed().isEmpty();
}

// value is a line of list (CR LF + value + CR LF in CR LF + list).
bool isLineOf(const QString &list, const QString &value, bool upper = false)
{
    // Putting CR LF in front of the list lets its first line match too. For example, "blue" is
    // found in "red\r\nblue\r\n" as "\r\nblue\r\n".
    const QString hay = vbCrLf + list, needle = vbCrLf + value + vbCrLf;
    return upper ? hay.toUpper().contains(needle.toUpper()) : hay.contains(needle);
}

bool isGrid(FavList l)
{
    return l == FavList::BackPicture || l == FavList::Baget;
}

QChar code(FavList l)
{
    switch (l) {
    case FavList::BackColor:
        return QChar(1);
    case FavList::BackPicture:
        return QChar(2);
    case FavList::TextColor:
        return QChar(3);
    case FavList::Baget:
        return QChar(4);
    }
    return QChar(1);
}

// Only numbers from 0 to 15 (and below the given limit) become QBColor values. For example, "4"
// becomes QBColor(4) as a number, while "20" and text stay as they are.
QString standardColour(const QString &value, int below)
{
    const double v = Val(value);
    if (isNumber(value) && v >= 0 && v < below && v <= 15)
        return QString::number(forms::QBColor(int(v)));
    return value;
}

} // namespace

QString GetFavBlock(const QString &text, const QString &header)
{
    // InStr is 1-based and returns 0 when the text is missing. The header must be followed by CR
    // LF, and case is ignored.
    const int h = InStr(text, header + vbCrLf, vbTextCompare);
    if (h == 0)
        return QString();
    // The 1-based position just after the header and its CR LF.
    const int start = h + int(header.size()) + 2;
    int end = InStr(start, text, QStringLiteral("}") + vbCrLf);
    // A hand-edited file may end in "}" without a line end: that block is read too, or the next save loses it.
    if (end == 0 && text.trimmed().endsWith(QLatin1Char('}')) && text.lastIndexOf(QLatin1Char('}')) + 1 >= start
        && !Mid(text, start, text.lastIndexOf(QLatin1Char('}')) + 1 - start).contains(QLatin1Char('{') + vbCrLf))
        end = int(text.lastIndexOf(QLatin1Char('}'))) + 1;
    if (end == 0)
        return QString();
    const QString body = Trim(Mid(text, start, end - start));
    // An empty block is an empty list, not one empty entry.
    if (body.isEmpty() || body == vbCrLf)
        return QString();
    // Appending CR LF gives the last entry the same line end as the others, and doubled line ends
    // are replaced by one.
    QString list = body + vbCrLf;
    return Replace(list, vbCrLf + vbCrLf, vbCrLf);
}

QString FavourFileText(const FavLists &l)
{
    // Each list is written as it stands, so its entries must already end with CR LF or the closing
    // "}" would join the last entry.
    return kHeaders[0] + vbCrLf + l.backColor + QStringLiteral("}") + vbCrLf + kHeaders[1] + vbCrLf + l.backPicture
        + QStringLiteral("}") + vbCrLf + kHeaders[2] + vbCrLf + l.textColor + QStringLiteral("}") + vbCrLf
        + kHeaders[3] + vbCrLf + l.baget + QStringLiteral("}") + vbCrLf;
}

bool ReadFavourites(const QString &path, FavLists &l)
{
    // The lists are cleared first, so a false return leaves them empty. The current values are not
    // touched.
    l.backColor.clear();
    l.backPicture.clear();
    l.textColor.clear();
    l.baget.clear();
    if (!QFileInfo(path).isFile())
        return false;
    QString text;
    if (!textfiles::GetFileText(path, text)) {
        qCWarning(lcFavourites) << "favourites not read:" << path;
        return false;
    }
    l.backColor = GetFavBlock(text, kHeaders[0]);
    l.backPicture = GetFavBlock(text, kHeaders[1]);
    l.textColor = GetFavBlock(text, kHeaders[2]);
    l.baget = GetFavBlock(text, kHeaders[3]);
    return true;
}

bool WriteFavourites(const QString &path, const FavLists &lists, QString *error)
{
    // An entry holding "}" would end its block early on the next read: such entries are not saved.
    FavLists l = lists;
    for (QString *list : {&l.backColor, &l.backPicture, &l.textColor, &l.baget}) {
        QString kept;
        for (const QString &line : CompleteLines(*list))
            if (!line.contains(QLatin1Char('}')))
                kept += line + vbCrLf;
        *list = kept;
    }
    if (!textfiles::PutFileText(path, FavourFileText(l), error)) {
        qCWarning(lcFavourites) << "favourites not written:" << path;
        return false;
    }
    return true;
}

QString CleanBaget(const QString &specIn)
{
    QString setting = specIn;
    // For example, "|Frames\Oak.png,1.5" becomes "Oak.png". Only the text after the first
    // backslash is kept, and everything from the last comma on is cut off.
    setting.remove(QLatin1Char('!')).remove(QLatin1Char('|'));
    const int bs = InStr(setting, QStringLiteral("\\"));
    if (bs)
        setting = Mid(setting, bs + 1);
    const int comma = InStrRev(setting, QStringLiteral(","));
    if (comma)
        setting = Left(setting, comma - 1);
    return setting;
}

FavStart StartFavourites(const QString &input, const QString &favourFile)
{
    FavStart st;
    FavLists &l = st.lists;
    const QChar first = input.isEmpty() ? QChar() : input.at(0);
    // With Chr(3), the rest of the input is the picture list, shown alone with the file box. The
    // favourites file is not read.
    if (first == QChar(3)) {
        l.backPicture = input.mid(1);
        st.shown = FavList::BackPicture;
        st.onlyShown = true;
        st.fileBox = true;
        return st;
    }
    // With Chr(2), each Baget.ini line that has "{" from its second character on gives the name
    // before the brace, with backslashes removed; the digits 0 to 9 follow. The file is not read.
    if (first == QChar(2)) {
        for (const QString &line : CompleteLines(input.mid(1))) {
            const int brace = InStr(2, line, QStringLiteral("{"));
            if (brace)
                l.baget += QString(Left(line, brace - 1)).remove(QLatin1Char('\\')) + vbCrLf;
        }
        for (int d = 0; d <= 9; ++d)
            l.baget += QString::number(d) + vbCrLf;
        st.shown = FavList::Baget;
        st.onlyShown = true;
        return st;
    }
    // Chr(4) only limits the chooser to the text colour list. The file is still read, and the
    // steps after that still run.
    if (input == QString(QChar(4))) {
        st.shown = FavList::TextColor;
        st.onlyShown = true;
    }
    if (!ReadFavourites(favourFile, l))
        return st;
    // For example, FavInputPage gives "255\x0111\x010\x01Oak\x01", which splits into curBackColor
    // "255", curTextColor "11", curTextBorder "0" and curBaget "Oak". A field that holds CR LF is
    // a list and goes in front of its list instead.
    if (input.size() >= 4) {
        QStringList fields = input.split(QChar(1));
        fields.removeLast(); // what follows the last Chr(1) is no field
        int f = 0;
        auto next = [&](QString &out) {
            if (f >= fields.size())
                return false;
            out = fields.at(f++);
            return true;
        };
        QString field;
        bool more = next(field);
        // Leading fields containing "(" are each put in front of the picture list, so the last of
        // them ends up first.
        while (more && field.contains(QLatin1Char('('))) {
            l.backPicture = field + l.backPicture;
            more = next(field);
        }
        if (more) {
            if (field.contains(vbCrLf))
                l.backColor = field + l.backColor;
            else
                l.curBackColor = field;
            if (next(field)) {
                if (field.contains(vbCrLf))
                    l.textColor = field + l.textColor;
                else
                    l.curTextColor = field;
                if (next(field)) {
                    l.curTextBorder = field;
                    if (next(field)) {
                        if (field.contains(vbCrLf))
                            l.baget = field + l.baget;
                        else
                            l.curBaget = field;
                    }
                }
            }
        }
    }
    l.curBaget = CleanBaget(l.curBaget);
    // Picture names of the colour list belong to the picture list.
    QString colours;
    // Colour lines holding a "." are moved to the front of the picture list.
    for (const QString &line : CompleteLines(l.backColor)) {
        if (line.contains(QLatin1Char('.')))
            l.backPicture = line + vbCrLf + l.backPicture;
        else
            colours += line + vbCrLf;
    }
    l.backColor = colours;
    // The background value 12632256 and the text pair with border 0 and colour 11 are cleared as
    // current values, so no save is offered for them.
    if (l.curBackColor == QLatin1String("12632256"))
        l.curBackColor.clear();
    if (l.curTextBorder == QLatin1String("0") && l.curTextColor == QLatin1String("11")) {
        l.curTextBorder.clear();
        l.curTextColor.clear();
    }
    st.offerSave = FavOfferSave(st.shown, l);
    return st;
}

int FavRowHeight(FavList list)
{
    switch (list) {
    case FavList::BackColor:
        return 150;
    case FavList::TextColor:
        return 350;
    default:
        return 1050;
    }
}

void FavGridCell(int n, int &x, int &y)
{
    // For example, n = 5 gives x = 20 + 1380 = 1400 and y = 20 + 1050 = 1070.
    x = 20 + (n % 4) * 1380;
    y = 20 + (n / 4) * 1050;
}

QStringList FavSamples(FavList list, const QString &text)
{
    QStringList out;
    for (const QString &line : CompleteLines(text)) {
        if (line.isEmpty())
            continue;
        if (list == FavList::BackColor && line.contains(QLatin1Char('.')))
            continue;
        // The comma is searched for from the second character on, so a line with only a leading
        // comma is not a sample.
        if (list == FavList::TextColor && InStr(2, line, QStringLiteral(",")) == 0)
            continue;
        out << line;
    }
    return out;
}

int FavRowCount(FavList list, const QString &text)
{
    int rows = 0;
    // Unlike FavSamples, empty lines are counted here too.
    for (const QString &line : CompleteLines(text))
        if (!(list == FavList::BackColor && line.contains(QLatin1Char('.'))))
            ++rows;
    return rows;
}

int FavHit(FavList list, const QString &text, double x, double y)
{
    // Empty lines and lines without a pair are not drawn as samples, so samples fill rows and cells in order.
    const int samples = int(FavSamples(list, text).size());
    const int R = FavRowHeight(list);
    if (samples == 0 || x < 0 || y < 0)
        return 0;
    // For example, in the text colour list, y = 745 gives row int(715 / 350) = 2, so n = 3. In a
    // grid, x = 1500 and y = 1200 give column 1 and row 1, so n = 6.
    const int row = int((y - 30) / R);
    // Casting truncates toward zero, so without this check a y between 0 and 30 would land in row
    // 0.
    if (y < 30)
        return 0;
    if (!isGrid(list)) {
        const int n = row + 1;
        return n <= samples ? n : 0;
    }
    const int col = int((x - 30) / 1380);
    if (x < 30 || col > 3)
        return 0;
    const int n = 4 * row + col + 1;
    return n <= samples ? n : 0;
}

QString FavChoice(FavList list, const QString &text, int chosenIndex, const QString &typedFile)
{
    // A typed name of more than one character is trimmed and returned with Chr(2), ignoring the
    // chosen index.
    if (list == FavList::BackPicture && typedFile.size() > 1)
        return QString(QChar(2)) + Trim(typedFile);
    const QStringList samples = FavSamples(list, text);
    if (chosenIndex < 1 || chosenIndex > samples.size())
        return QString();
    return code(list) + samples.at(chosenIndex - 1);
}

bool FavOfferSave(FavList list, const FavLists &l)
{
    switch (list) {
    case FavList::BackColor:
        // A colour is offered when it is numeric and not already a line. A picture is offered when
        // the current background is non-numeric, compared without case. The pair is offered when
        // it is longer than a lone comma. A frame is offered when it is not already in its list,
        // compared without case.
        return isNumber(l.curBackColor) && !isLineOf(l.backColor, l.curBackColor);
    case FavList::BackPicture:
        return !l.curBackColor.isEmpty() && !isNumber(l.curBackColor) && !isLineOf(l.backPicture, l.curBackColor, true);
    case FavList::TextColor: {
        const QString pair = l.curTextBorder + QLatin1Char(',') + l.curTextColor;
        return pair.size() > 1 && !isLineOf(l.textColor, pair);
    }
    case FavList::Baget:
        return !l.curBaget.isEmpty() && !isLineOf(l.baget, l.curBaget, true);
    }
    return false;
}

void FavSaveCurrent(FavList list, FavLists &l)
{
    switch (list) {
    case FavList::BackColor:
        l.backColor = standardColour(l.curBackColor, 17) + vbCrLf + l.backColor;
        break;
    case FavList::BackPicture:
        l.backPicture = l.curBackColor + vbCrLf + l.backPicture;
        break;
    case FavList::TextColor:
        l.textColor = l.curTextBorder + QLatin1Char(',') + standardColour(l.curTextColor, 17) + vbCrLf + l.textColor;
        break;
    case FavList::Baget:
        l.baget = l.curBaget + vbCrLf + l.baget;
        break;
    }
}

QString FavInputPage(const QString &backSpec, int textColorNo, int textFrameNo, const QString &bagetSpec)
{
    // Every value is followed by Chr(1), so the empty tail that StartFavourites removes with
    // removeLast is always present.
    const QString one(QChar(1));
    return backSpec + one + QString::number(textColorNo) + one + QString::number(textFrameNo) + one + bagetSpec + one;
}

QString FavInputFrames(const QString &bagetIniText)
{
    // The closing CR LF makes the last ini line complete for CompleteLines.
    return QString(QChar(2)) + bagetIniText + vbCrLf;
}

} // namespace viewer::authoring
