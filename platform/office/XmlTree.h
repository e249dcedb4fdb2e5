// A small element tree over Qt's XML stream classes for the package parts that are edited as a whole (styles,
// workbook, relations). Names are kept as written (prefix included) and namespace declarations as attributes,
// so a part reads back the way it was written.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace office {

struct XmlNode {
    QString name; // empty for a text node
    QString text; // text nodes only
    QList<QPair<QString, QString>> attrs;
    QList<XmlNode> children;

    bool isText() const { return name.isEmpty(); }
    QString attr(const QString &key) const;
    void setAttr(const QString &key, const QString &value);
    void removeAttr(const QString &key);
    XmlNode *child(const QString &childName);
    const XmlNode *child(const QString &childName) const;
    int childIndex(const QString &childName) const;
    QList<XmlNode *> elements(const QString &childName = QString());
};

// Parses a whole part; false with the reason when it is no well-formed XML. A hook may read an element itself
// (up to its end) and leave a placeholder node; it returns false when it did not take the element.
bool parseXml(const QByteArray &bytes, XmlNode &root, QString *error,
              const std::function<bool(QXmlStreamReader &, XmlNode &placeholder)> &hook = nullptr);
// The part's bytes, with an XML declaration. A hook may write an element itself (returns true when it did).
QByteArray writeXml(const XmlNode &root,
                    const std::function<bool(const XmlNode &, QXmlStreamWriter &)> &hook = nullptr);
void writeNode(const XmlNode &node, QXmlStreamWriter &w,
               const std::function<bool(const XmlNode &, QXmlStreamWriter &)> &hook = nullptr);

} // namespace office
