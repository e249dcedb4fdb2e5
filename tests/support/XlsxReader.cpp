/*
 * Checks .xlsx files by handing them to a separate Python process that loads them with openpyxl
 * and prints one JSON object describing the first sheet. openpyxlPython finds a usable interpreter
 * once per process. readXlsx runs the embedded script on the file and parses what it prints.
 * Failures come back as an object with ok false and an error text, so callers can test ok first.
 */
#include "tests/support/XlsxReader.h"

#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

namespace {

// Cells with neither a value nor a style are skipped. Font colours are reported only when indexed,
// and fills only when solid and indexed; otherwise they are -1. Dates become ISO text. An
// exception still prints the object, with ok false and the exception's type and message.
const char *const kScript = R"PY(
import json, sys
import openpyxl
out = {"ok": False}
try:
    wb = openpyxl.load_workbook(sys.argv[1])
    ws = wb.worksheets[0]
    out["sheet"] = ws.title
    out["maxRow"] = ws.max_row
    calc = wb.calculation
    out["fullCalcOnLoad"] = bool(calc.fullCalcOnLoad) if calc is not None else False
    out["merges"] = [str(r) for r in ws.merged_cells.ranges]
    rows = {}
    for n, d in ws.row_dimensions.items():
        rows[str(n)] = {"hidden": bool(d.hidden), "height": d.height if d.height is not None else -1}
    out["rows"] = rows
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            col = c.font.color.indexed if (c.font is not None and c.font.color is not None and c.font.color.type == "indexed") else -1
            fill = -1
            if c.fill is not None and c.fill.fill_type == "solid" and c.fill.fgColor is not None and c.fill.fgColor.type == "indexed":
                fill = c.fill.fgColor.indexed
            v = c.value
            if hasattr(v, "isoformat"):
                v = v.isoformat()
            cells[c.coordinate] = {"value": v, "type": c.data_type, "bold": bool(c.font.b) if c.font is not None else False,
                                   "color": col, "fill": fill}
    out["cells"] = cells
    out["ok"] = True
except Exception as e:
    out["error"] = "%s: %s" % (type(e).__name__, e)
print(json.dumps(out))
)PY";

} // namespace

QString openpyxlPython()
{
    static const QString found = [] {
        // The interpreter in /usr/bin is tried before the one on PATH; an empty entry means none
        // was found there.
        const QStringList candidates = {QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}),
                                        QStandardPaths::findExecutable(QStringLiteral("python3"))};
        for (const QString &py : candidates) {
            if (py.isEmpty())
                continue;
            QProcess p;
            p.start(py, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            // A candidate counts only if importing openpyxl exits normally with code 0 within 30
            // s.
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return py;
        }
        return QString();
    }();
    return found;
}

QJsonObject readXlsx(const QString &path)
{
    const QString py = openpyxlPython();
    if (py.isEmpty())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no python3 with openpyxl")}};
    QProcess p;
    // With -c, the path after the script becomes sys.argv[1] inside it.
    p.start(py, {QStringLiteral("-c"), QString::fromUtf8(kScript), path});
    if (!p.waitForFinished(120000))
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("the reader did not finish")}};
    const QByteArray out = p.readAllStandardOutput();
    // Output that is not a JSON object parses to an empty object. The error then carries standard
    // output followed by standard error, such as a Python traceback.
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    if (o.isEmpty())
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QString::fromUtf8(out + p.readAllStandardError())}};
    return o;
}

} // namespace testsupport
