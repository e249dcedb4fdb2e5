/*
 * Builds an in-memory element tree from a whole XML part and writes it back out. parseXml reads
 * with namespace processing off, so each node keeps its qualified name and namespace declarations
 * stay ordinary attributes. A stack of pointers into the tree tracks the open elements, and runs
 * of character data become nameless child nodes. writeNode walks the tree recursively and lets an
 * optional hook write an element itself; writeXml wraps that walk in an XML declaration. The
 * accessors search attrs and children linearly and act on the first match.
 */
#include "platform/office/XmlTree.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace office {

// Returns the first attribute with exactly this name (prefix included), or a null string; a caller
// testing isEmpty cannot tell a missing attribute from an empty one.
QString XmlNode::attr(const QString &key) const
{
    for (const auto &a : attrs)
        if (a.first == key)
            return a.second;
    return QString();
}

// Overwrites the first match in place so attribute order survives a round trip; a new key is
// appended at the end.
void XmlNode::setAttr(const QString &key, const QString &value)
{
    for (auto &a : attrs)
        if (a.first == key) {
            a.second = value;
            return;
        }
    attrs.append({key, value});
}

void XmlNode::removeAttr(const QString &key)
{
    // Removes every entry with this key, not just the first.
    attrs.removeIf([&](const QPair<QString, QString> &a) { return a.first == key; });
}

// Index of the first child with this name, or -1. An empty childName matches the first text node,
// since text nodes have no name.
int XmlNode::childIndex(const QString &childName) const
{
    for (int i = 0; i < children.size(); ++i)
        if (children[i].name == childName)
            return i;
    return -1;
}

XmlNode *XmlNode::child(const QString &childName)
{
    const int i = childIndex(childName);
    // The pointer aims into children and becomes invalid after any append to or removal from that
    // list.
    return i < 0 ? nullptr : &children[i];
}

const XmlNode *XmlNode::child(const QString &childName) const
{
    const int i = childIndex(childName);
    return i < 0 ? nullptr : &children[i];
}

// An empty childName selects every element child; text nodes are always skipped. The pointers
// follow the same invalidation rule as child().
QList<XmlNode *> XmlNode::elements(const QString &childName)
{
    QList<XmlNode *> out;
    for (auto &c : children)
        if (!c.isText() && (childName.isEmpty() || c.name == childName))
            out.append(&c);
    return out;
}

bool parseXml(const QByteArray &bytes, XmlNode &root, QString *error,
              const std::function<bool(QXmlStreamReader &, XmlNode &placeholder)> &hook)
{
    QXmlStreamReader r(bytes);
    // With namespace processing off, qualifiedName keeps the prefix and xmlns declarations arrive
    // as plain attributes, so writing the tree back reproduces them.
    r.setNamespaceProcessing(false);
    // Open elements, innermost last; each points into its parent's children. Appending a child
    // moves only siblings that are already closed, so no stacked pointer is left dangling.
    QList<XmlNode *> stack;
    // Reset first, so a failed parse does not leave an earlier tree behind.
    root = XmlNode();
    bool haveRoot = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            XmlNode n;
            n.name = r.qualifiedName().toString();
            for (const auto &a : r.attributes())
                n.attrs.append({a.qualifiedName().toString(), a.value().toString()});
            // Only non-root elements are offered to the hook. An element the hook takes must
            // already be consumed up to its end tag, so it is added as a leaf and never pushed.
            if (!stack.isEmpty() && hook && hook(r, n)) {
                stack.last()->children.append(std::move(n));
                continue;
            }
            // With 257 elements open, the next start tag fails the parse. Elements taken by the
            // hook are not counted.
            if (stack.size() > 256) { // no part of a workbook nests this deep; the tree is walked recursively
                r.raiseError(QStringLiteral("elements nest too deep"));
                break;
            }
            if (stack.isEmpty()) {
                // A second top-level element stops reading; the tree keeps only the first root.
                if (haveRoot)
                    break;
                root = std::move(n);
                haveRoot = true;
                stack.append(&root);
            } else {
                stack.last()->children.append(std::move(n));
                stack.append(&stack.last()->children.last());
            }
        } else if (r.isEndElement()) {
            if (!stack.isEmpty())
                stack.removeLast();
        } else if (r.isCharacters() && !stack.isEmpty()) {
            XmlNode t;
            t.text = r.text().toString();
            stack.last()->children.append(std::move(t));
        }
    }
    // Input with no element at all fails with "no root element".
    if (r.hasError() || !haveRoot) {
        if (error)
            *error = r.hasError() ? r.errorString() : QStringLiteral("no root element");
        return false;
    }
    return true;
}

void writeNode(const XmlNode &node, QXmlStreamWriter &w,
               const std::function<bool(const XmlNode &, QXmlStreamWriter &)> &hook)
{
    if (node.isText()) {
        w.writeCharacters(node.text);
        return;
    }
    // The hook sees element nodes only; when it returns true, none of the node's attributes or
    // children are written here.
    if (hook && hook(node, w))
        return;
    // An element with no children is written self-closing.
    if (node.children.isEmpty())
        w.writeEmptyElement(node.name);
    else
        w.writeStartElement(node.name);
    // Attributes must be written right after the start tag and before any child.
    for (const auto &a : node.attrs)
        w.writeAttribute(a.first, a.second);
    for (const auto &c : node.children)
        writeNode(c, w, hook);
    if (!node.children.isEmpty())
        w.writeEndElement();
}

QByteArray writeXml(const XmlNode &root, const std::function<bool(const XmlNode &, QXmlStreamWriter &)> &hook)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Declares version 1.0 with standalone="yes".
    w.writeStartDocument(QStringLiteral("1.0"), true);
    writeNode(root, w, hook);
    w.writeEndDocument();
    return out;
}

} // namespace office
