/*
 * Keeps the styles part as an XML tree and derives new cell formats from existing ones. derive
 * copies the base xf from cellXfs, then swaps in an interned font (bold, colour) and fill. Last it
 * interns the xf itself. Interning compares the serialised XML of nodes, so identical entries
 * share one index. The fonts, fills and xfs hashes are built lazily on first use, and memo caches
 * whole derive calls. setRoot clears all four, so no cache refers to an earlier tree. finish must
 * run before the tree is written so the count attributes match.
 */
#include "platform/office/Styles.h"

#include <QXmlStreamWriter>

namespace office {

namespace {

// The serialised text is the equality key for interning, so the same children in a different order
// count as a different font. That is why putFontChild keeps a fixed order.
QString nodeText(const XmlNode &n)
{
    QString s;
    QXmlStreamWriter w(&s);
    writeNode(n, w);
    return s;
}

// The order a font's children must keep.
int fontOrder(const QString &name)
{
    static const QStringList order = {QStringLiteral("b"),       QStringLiteral("i"),       QStringLiteral("strike"),
                                      QStringLiteral("condense"), QStringLiteral("extend"),  QStringLiteral("outline"),
                                      QStringLiteral("shadow"),  QStringLiteral("u"),       QStringLiteral("vertAlign"),
                                      QStringLiteral("sz"),      QStringLiteral("color"),   QStringLiteral("name"),
                                      QStringLiteral("family"),  QStringLiteral("charset"), QStringLiteral("scheme")};
    const int i = order.indexOf(name);
    return i < 0 ? 100 : i;
}

// Drops any child of the same name and any text nodes. It then inserts before the first child
// whose rank is not lower. Example: with b, sz and name present, color (rank 10) goes after sz (9)
// and before name (11).
void putFontChild(XmlNode &font, XmlNode child)
{
    font.children.removeIf([&](const XmlNode &c) { return c.isText() || c.name == child.name; });
    int at = 0;
    while (at < font.children.size() && fontOrder(font.children[at].name) < fontOrder(child.name))
        ++at;
    font.children.insert(at, std::move(child));
}

XmlNode element(const QString &name, const QList<QPair<QString, QString>> &attrs = {})
{
    XmlNode n;
    n.name = name;
    n.attrs = attrs;
    return n;
}

// The palette number as the file keeps it: entries 0 to 7 repeat the first colours, so number n is entry n + 7.
QString indexed(int colour)
{
    return QString::number(colour + 7);
}

} // namespace

// The caches hold indices into the previous tree and would be wrong for the new one.
void Styles::setRoot(XmlNode root)
{
    styles = std::move(root);
    fonts.clear();
    fills.clear();
    xfs.clear();
    memo.clear();
}

// Returns the existing list, or creates an empty one after the last sibling that comes earlier in
// the order. With numFmts and cellXfs present, "fonts" goes right after numFmts. A name outside
// the order goes first.
XmlNode &Styles::list(const QString &name)
{
    if (XmlNode *n = styles.child(name))
        return *n;
    // Lists go in the order the format asks: fonts, fills, borders, cellStyleXfs, cellXfs.
    static const QStringList order = {QStringLiteral("numFmts"), QStringLiteral("fonts"),
                                      QStringLiteral("fills"),   QStringLiteral("borders"),
                                      QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs")};
    const int mine = order.indexOf(name);
    int at = 0;
    for (int i = 0; i < styles.children.size(); ++i) {
        const int o = order.indexOf(styles.children[i].name);
        if (o >= 0 && o < mine)
            at = i + 1;
    }
    styles.children.insert(at, element(name));
    return styles.children[at];
}

// The first call for a given hash fills it from the existing items in list order; for duplicates,
// the later index wins. Indices count item elements, not all children, so text nodes in the list
// do not shift them. An unseen node is appended and gets the next index.
int Styles::intern(XmlNode &lst, const QString &item, XmlNode node, QHash<QString, int> &index)
{
    if (index.isEmpty()) {
        int i = 0;
        for (const XmlNode *n : lst.elements(item))
            index.insert(nodeText(*n), i++);
    }
    const QString key = nodeText(node);
    const auto it = index.constFind(key);
    if (it != index.constEnd())
        return it.value();
    const int at = int(lst.elements(item).size());
    lst.children.append(std::move(node));
    index.insert(key, at);
    return at;
}

int Styles::derive(int base, const CellFormat &f)
{
    // Nothing to change: no node is added and base is returned as is.
    if (f.isEmpty())
        return base;
    // Unset fields write "" or -1. Base 3 with font colour 3 and bold gives "3|3||1". A repeated
    // call then costs one lookup.
    const QString memoKey = QStringLiteral("%1|%2|%3|%4")
                                .arg(base)
                                .arg(f.fontColor ? QString::number(*f.fontColor) : QString())
                                .arg(f.fillColor ? QString::number(*f.fillColor) : QString())
                                .arg(f.bold ? int(*f.bold) : -1);
    if (const auto it = memo.constFind(memoKey); it != memo.constEnd())
        return it.value();

    const QList<XmlNode *> all = list(QStringLiteral("cellXfs")).elements(QStringLiteral("xf"));
    // A base outside cellXfs, including a negative one, starts from a plain xf with every id 0.
    XmlNode xf = base >= 0 && base < all.size() ? *all[base]
                                                 : element(QStringLiteral("xf"), {{QStringLiteral("numFmtId"), QStringLiteral("0")},
                                                                                  {QStringLiteral("fontId"), QStringLiteral("0")},
                                                                                  {QStringLiteral("fillId"), QStringLiteral("0")},
                                                                                  {QStringLiteral("borderId"), QStringLiteral("0")},
                                                                                  {QStringLiteral("xfId"), QStringLiteral("0")}});
    if (f.fontColor || f.bold) {
        XmlNode &fontList = list(QStringLiteral("fonts"));
        const QList<XmlNode *> fontNodes = fontList.elements(QStringLiteral("font"));
        const int fid = xf.attr(QStringLiteral("fontId")).toInt();
        XmlNode font = fid >= 0 && fid < fontNodes.size() ? *fontNodes[fid] : element(QStringLiteral("font"));
        if (f.bold) {
            // bold false removes "b"; bold true removes it and puts it back in its ordered place.
            font.children.removeIf([](const XmlNode &c) { return c.isText() || c.name == QLatin1String("b"); });
            if (*f.bold)
                putFontChild(font, element(QStringLiteral("b")));
        }
        if (f.fontColor) {
            font.children.removeIf([](const XmlNode &c) { return c.isText() || c.name == QLatin1String("color"); });
            // A colour of 0 or less means automatic, so the colour element is only removed.
            if (*f.fontColor > 0)
                putFontChild(font, element(QStringLiteral("color"), {{QStringLiteral("indexed"), indexed(*f.fontColor)}}));
        }
        xf.setAttr(QStringLiteral("fontId"), QString::number(intern(fontList, QStringLiteral("font"), font, fonts)));
        xf.setAttr(QStringLiteral("applyFont"), QStringLiteral("1"));
    }
    if (f.fillColor) {
        XmlNode &fillList = list(QStringLiteral("fills"));
        // Seeding the two fills first means a new solid fill is interned at index 2 or later.
        if (fillList.elements(QStringLiteral("fill")).isEmpty()) { // the two fills every styles part starts with
            for (const char *p : {"none", "gray125"}) {
                XmlNode fill = element(QStringLiteral("fill"));
                fill.children.append(element(QStringLiteral("patternFill"), {{QStringLiteral("patternType"), QLatin1String(p)}}));
                fillList.children.append(fill);
            }
        }
        int id = 0;
        // A fill colour of 0 or less keeps fillId 0, the "none" fill.
        if (*f.fillColor > 0) {
            XmlNode pattern = element(QStringLiteral("patternFill"), {{QStringLiteral("patternType"), QStringLiteral("solid")}});
            pattern.children.append(element(QStringLiteral("fgColor"), {{QStringLiteral("indexed"), indexed(*f.fillColor)}}));
            pattern.children.append(element(QStringLiteral("bgColor"), {{QStringLiteral("indexed"), QStringLiteral("64")}}));
            XmlNode fill = element(QStringLiteral("fill"));
            fill.children.append(pattern);
            id = intern(fillList, QStringLiteral("fill"), fill, fills);
        }
        xf.setAttr(QStringLiteral("fillId"), QString::number(id));
        xf.setAttr(QStringLiteral("applyFill"), QStringLiteral("1"));
    }
    // The xf now points at the interned font and fill. Interning it means equal results from
    // different bases share one index.
    const int result = intern(list(QStringLiteral("cellXfs")), QStringLiteral("xf"), xf, xfs);
    memo.insert(memoKey, result);
    return result;
}

void Styles::finish()
{
    // Only these three lists are counted, since derive adds entries only to them.
    for (const char *name : {"fonts", "fills", "cellXfs"}) {
        if (XmlNode *n = styles.child(QLatin1String(name)))
            n->setAttr(QStringLiteral("count"), QString::number(n->elements().size()));
    }
}

} // namespace office
