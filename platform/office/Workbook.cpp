/*
 * Opens, edits and saves an .xlsx package. readZip unpacks each entry into a name-to-bytes map
 * plus the entry order. load follows the relationship parts to the workbook, its first sheet and
 * its styles. save rewrites the changed parts and repacks them in that order. Only the first sheet
 * is parsed: Worksheet takes its sheetData and mergeCells, and the rest of that sheet stays as a
 * tree in sheetXml. Parts that save does not rewrite go back as the bytes that were read. The
 * constructor loads built-in parts through the same load, so new and opened workbooks take one
 * path.
 */
#include "platform/office/Workbook.h"
#include "platform/text/TextFiles.h"

#include "platform/office/XmlTree.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <sys/stat.h>
#include <zip.h>

Q_LOGGING_CATEGORY(lcOffice, "talvo.office")

namespace office {

namespace {

// Built-in parts of a new workbook. There is one sheet, and the styles hold one font, two fills,
// one border and one format, all counted.
const char *const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)";
const char *const kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char *const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char *const kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
const char *const kSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData/></worksheet>)";
const char *const kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";

// The part a relation points to, from the folder of the part that holds the relation.
QString resolve(const QString &folder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
    for (const QString &p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (p != QLatin1String("."))
            parts.append(p);
    }
    return parts.join(QLatin1Char('/'));
}

// "xl/workbook.xml" gives "xl"; a top-level part gives "".
QString folderOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a top-level "a.xml" gives
// "_rels/a.xml.rels".
QString relsOf(const QString &part)
{
    const QString folder = folderOf(part);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") +
           part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels");
}

// Target of the first relation whose type ends with kind.
QString relationTarget(const QByteArray &rels, const QString &kind, const QString &id = QString())
{
    // When id is given it alone decides and kind is ignored. An unreadable rels part or no match
    // gives an empty target.
    XmlNode root;
    if (!parseXml(rels, root, nullptr))
        return QString();
    for (const XmlNode *r : root.elements(QStringLiteral("Relationship"))) {
        if (!id.isEmpty() ? r->attr(QStringLiteral("Id")) == id : r->attr(QStringLiteral("Type")).endsWith(kind))
            return r->attr(QStringLiteral("Target"));
    }
    return QString();
}

// The source reads bytes in place, so bytes must outlive the archive. ZIP_CHECKCONS asks libzip to
// check the archive's consistency on open. Folder entries are skipped. Reading stops at the first
// entry that cannot be stat'ed, opened or read to its end.
bool readZip(const QByteArray &bytes, QMap<QString, QByteArray> &parts, QStringList &order, QString *error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &ze);
    if (!src) {
        *error = QString::fromUtf8(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return false;
    }
    zip_t *za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!za) {
        *error = QStringLiteral("it is no .xlsx workbook (%1)").arg(QString::fromUtf8(zip_error_strerror(&ze)));
        // The archive was not opened, so the source is still ours to free.
        zip_source_free(src);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        QByteArray data;
        char buf[65536];
        zip_int64_t got = 0;
        // Reads in 64 KiB chunks until zip_fread returns 0; a negative count is a read error.
        while ((got = zip_fread(f, buf, sizeof buf)) > 0)
            data.append(buf, qsizetype(got));
        if (got < 0)
            ok = false;
        zip_fclose(f);
        parts.insert(name, data);
        order.append(name);
    }
    if (!ok)
        *error = QStringLiteral("it is no .xlsx workbook (%1)").arg(QString::fromUtf8(zip_strerror(za)));
    // zip_discard closes the read-only archive without writing anything.
    zip_discard(za);
    return ok;
}

// Builds the archive in memory and adds entries in order. Names in order that are missing from
// parts are skipped, and parts not named in order are not written. ZIP_FL_OVERWRITE lets a
// repeated name replace the earlier entry.
bool writeZip(const QMap<QString, QByteArray> &parts, const QStringList &order, QByteArray &out, QString *error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t *src = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t *za = src ? zip_open_from_source(src, ZIP_TRUNCATE, &ze) : nullptr;
    if (!za) {
        *error = QString::fromUtf8(zip_error_strerror(&ze));
        if (src)
            zip_source_free(src);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    // Keeps src alive after zip_close so the finished archive can be read back from it.
    zip_source_keep(src);
    bool ok = true;
    for (const QString &name : order) {
        const auto it = parts.constFind(name);
        if (it == parts.constEnd())
            continue;
        // Each entry source points into parts without a copy; the map must stay unchanged until
        // zip_close.
        zip_source_t *s = zip_source_buffer(za, it->constData(), zip_uint64_t(it->size()), 0);
        if (!s || zip_file_add(za, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (s)
                zip_source_free(s);
            ok = false;
            break;
        }
    }
    if (!ok) {
        *error = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    if (zip_close(za) != 0) {
        *error = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    zip_stat_t st;
    // After the close, the stat gives the archive's size and the whole of it is read into out.
    if (zip_source_stat(src, &st) != 0 || zip_source_open(src) != 0) {
        *error = QStringLiteral("the packed workbook cannot be read back");
        zip_source_free(src);
        return false;
    }
    out.resize(qsizetype(st.size));
    const zip_int64_t got = zip_source_read(src, out.data(), st.size);
    zip_source_close(src);
    zip_source_free(src);
    if (got != zip_int64_t(st.size)) {
        *error = QStringLiteral("the packed workbook cannot be read back");
        return false;
    }
    return true;
}

// One string per "si", joining every "t" inside it (rich-text runs) except those inside "rPh". A
// string's position in the list is its index.
QStringList readSharedStrings(const QByteArray &bytes)
{
    QStringList out;
    QXmlStreamReader r(bytes);
    r.setNamespaceProcessing(false);
    QString cur;
    int depthInPhonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.qualifiedName() == QLatin1String("si"))
                cur.clear();
            else if (r.qualifiedName() == QLatin1String("rPh"))
                ++depthInPhonetic;
            else if (r.qualifiedName() == QLatin1String("t") && depthInPhonetic == 0)
                cur += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.qualifiedName() == QLatin1String("si"))
                out.append(cur);
            else if (r.qualifiedName() == QLatin1String("rPh"))
                --depthInPhonetic;
        }
    }
    return out;
}

} // namespace

// Same order as the parts above, so a new workbook packs them in this order.
Workbook::Workbook()
{
    QMap<QString, QByteArray> parts;
    parts.insert(QStringLiteral("[Content_Types].xml"), kContentTypes);
    parts.insert(QStringLiteral("_rels/.rels"), kRootRels);
    parts.insert(QStringLiteral("xl/workbook.xml"), kWorkbook);
    parts.insert(QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRels);
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"), kSheet);
    parts.insert(QStringLiteral("xl/styles.xml"), kStyles);
    order = {QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"), QStringLiteral("xl/workbook.xml"),
             QStringLiteral("xl/_rels/workbook.xml.rels"), QStringLiteral("xl/worksheets/sheet1.xml"),
             QStringLiteral("xl/styles.xml")};
    QString error;
    // The error is not checked: these built-in parts are the only input.
    load(parts, &error);
}

Workbook::~Workbook() = default;

bool Workbook::open(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    QMap<QString, QByteArray> parts;
    QStringList names;
    if (!readZip(bytes, parts, names, error))
        return false;
    // The entry order is replaced only after the archive has been read.
    order = names;
    if (!load(parts, error)) {
        *error = QStringLiteral("it is no .xlsx workbook (%1)").arg(*error);
        return false;
    }
    return true;
}

// The lookup chain: root rels give the officeDocument target; the workbook's first "sheet" gives
// an r:id; that id in the workbook rels gives the sheet. The styles part is found by relation
// type. Each failure sets error and returns false.
bool Workbook::load(QMap<QString, QByteArray> parts, QString *error)
{
    files = std::move(parts);
    if (!files.contains(QStringLiteral("[Content_Types].xml"))) {
        *error = QStringLiteral("no content types");
        return false;
    }
    workbookPath = resolve(QString(), relationTarget(part(QStringLiteral("_rels/.rels")), QStringLiteral("/officeDocument")));
    XmlNode wb;
    if (workbookPath.isEmpty() || !parseXml(part(workbookPath), wb, error)) {
        // Keeps parseXml's own message when it gave one.
        if (error->isEmpty())
            *error = QStringLiteral("no workbook part");
        return false;
    }
    const XmlNode *sheets = wb.child(QStringLiteral("sheets"));
    const XmlNode *firstSheet = nullptr;
    if (sheets)
        for (const XmlNode &s : sheets->children)
            if (s.name == QLatin1String("sheet")) {
                firstSheet = &s;
                break;
            }
    if (!firstSheet) {
        *error = QStringLiteral("the workbook has no sheet");
        return false;
    }
    const QByteArray wbRels = part(relsOf(workbookPath));
    const QString wbFolder = folderOf(workbookPath);
    sheetPath = resolve(wbFolder, relationTarget(wbRels, QString(), firstSheet->attr(QStringLiteral("r:id"))));
    stylesPath = resolve(wbFolder, relationTarget(wbRels, QStringLiteral("/styles")));
    if (!files.contains(sheetPath)) {
        *error = QStringLiteral("the first sheet's part is missing");
        return false;
    }
    XmlNode st;
    if (stylesPath.isEmpty() || !parseXml(part(stylesPath), st, error)) {
        *error = QStringLiteral("the styles part is missing or broken");
        return false;
    }
    styles.setRoot(std::move(st));
    // The Worksheet is given this Styles, and setRoot has already cleared its caches.
    first = std::make_unique<Worksheet>(styles);
    first->setName(firstSheet->attr(QStringLiteral("name")));

    const QString ssPath = resolve(wbFolder, relationTarget(wbRels, QStringLiteral("/sharedStrings")));
    // Shared strings are optional; without them the list is empty.
    const QStringList shared = ssPath.isEmpty() ? QStringList() : readSharedStrings(part(ssPath));
    QString rowError;
    // sheetData and mergeCells are handled here by the Worksheet reading from the stream, and true
    // is returned for them. Any other element is left to parseXml. A row error is raised on the
    // reader, so parseXml fails.
    const bool ok = parseXml(part(sheetPath), sheetXml, error, [&](QXmlStreamReader &r, XmlNode &n) {
        if (n.name == QLatin1String("sheetData")) {
            n.attrs.clear();
            if (!first->readRows(r, shared, &rowError))
                r.raiseError(rowError);
            return true;
        }
        if (n.name == QLatin1String("mergeCells")) {
            first->readMerges(r);
            return true;
        }
        return false;
    });
    if (!ok)
        return false;
    return true;
}

// Removes the calcChain relation, its part and its content-type override. With no such relation,
// nothing changes.
void Workbook::dropCalcChain()
{
    // The calculation chain names formula cells by position; after rows moved it would be wrong, and without it
    // the opening program builds its own.
    const QString wbRelsPath = relsOf(workbookPath);
    XmlNode rels;
    if (parseXml(part(wbRelsPath), rels, nullptr)) {
        QString target;
        rels.children.removeIf([&](const XmlNode &r) {
            if (r.attr(QStringLiteral("Type")).endsWith(QLatin1String("/calcChain"))) {
                target = resolve(folderOf(workbookPath), r.attr(QStringLiteral("Target")));
                return true;
            }
            return false;
        });
        if (!target.isEmpty()) {
            files.insert(wbRelsPath, writeXml(rels));
            files.remove(target);
            XmlNode types;
            if (parseXml(part(QStringLiteral("[Content_Types].xml")), types, nullptr)) {
                // Overrides name parts from the package root, hence the leading "/".
                types.children.removeIf([&](const XmlNode &o) { return o.attr(QStringLiteral("PartName")) == QLatin1Char('/') + target; });
                files.insert(QStringLiteral("[Content_Types].xml"), writeXml(types));
            }
        }
    }
}

// A path that does not exist passes the stat test; only an existing non-regular file is refused.
bool Workbook::save(const QString &path, QString *error)
{
    // A device or pipe would take the bytes without a rename that proves them complete.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("%1 is no regular file").arg(path);
        return false;
    }
    dropCalcChain();
    XmlNode wb;
    // fullCalcOnLoad makes the opening program recalculate every formula, including those whose
    // references moved.
    if (parseXml(part(workbookPath), wb, nullptr)) {
        XmlNode *calc = wb.child(QStringLiteral("calcPr"));
        if (!calc) {
            // calcPr follows the sheets, external references and defined names.
            int at = 0;
            for (int i = 0; i < wb.children.size(); ++i) {
                const QString &n = wb.children[i].name;
                if (n == QLatin1String("sheets") || n == QLatin1String("functionGroups") ||
                    n == QLatin1String("externalReferences") || n == QLatin1String("definedNames"))
                    at = i + 1;
            }
            XmlNode c;
            c.name = QStringLiteral("calcPr");
            wb.children.insert(at, c);
            // calc must point into wb.children after the insert, because the insert may move its
            // elements.
            calc = &wb.children[at];
        }
        calc->setAttr(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
        files.insert(workbookPath, writeXml(wb));
    }
    // Counts must match the lists derive grew before the styles part is written.
    styles.finish();
    files.insert(stylesPath, writeXml(styles.root()));
    // For sheetData and mergeCells the Worksheet writes the content. Returning true for dimension
    // writes nothing for it.
    files.insert(sheetPath, writeXml(sheetXml, [&](const XmlNode &n, QXmlStreamWriter &w) {
        if (n.name == QLatin1String("sheetData")) {
            first->writeRows(w);
            return true;
        }
        if (n.name == QLatin1String("mergeCells")) {
            first->writeMerges(w);
            return true;
        }
        return n.name == QLatin1String("dimension"); // optional, and stale once rows moved
    }));
    QByteArray bytes;
    // files now holds the rewritten parts; they are packed in the order read or built.
    if (!writeZip(files, order, bytes, error))
        return false;
    QSaveFile out(path);
    QString why;
    // QSaveFile replaces path only when committed. The message comes from CommitWhole when it gave
    // one, otherwise from the file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !textfiles::CommitWhole(out, &why)) {
        *error = why.isEmpty() ? out.errorString() : why;
        return false;
    }
    qCDebug(lcOffice) << "workbook saved" << path << bytes.size() << "bytes";
    return true;
}

} // namespace office
