/*
 * AskParent finds a member on the parent's meta-object by its normalised "member()" signature and
 * calls it synchronously, copying the QString it returns into answer.
 */
#include "controls/editor/HostCalls.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QWidget>

Q_LOGGING_CATEGORY(lcEditorHost, "talvo.editor.host")

namespace editor {

bool AskParent(const QWidget *control, const char *member, QString &answer)
{
    QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return false;
    // Normalised like moc's tables, so only a no-argument overload is found.
    const QByteArray signature = QMetaObject::normalizedSignature((QByteArray(member) + "()").constData());
    if (parent->metaObject()->indexOfMethod(signature.constData()) < 0) {
        qCDebug(lcEditorHost) << "the parent has no member" << member;
        return false;
    }
    QString result;
    // If the call itself fails, for example when the return type is not QString, the function
    // returns false and answer is left untouched.
    if (!QMetaObject::invokeMethod(parent, member, Qt::DirectConnection, Q_RETURN_ARG(QString, result)))
        return false;
    answer = result;
    return true;
}

} // namespace editor
