/*
 * Connects the script interpreter to real page windows. A per-run state (page counters, array
 * numbers, stored values, named-page dictionary, stop flag) is nested for inner script runs and
 * for page calls. Each page is built with PageBuilder, laid out for the screen, shown modally as
 * frmDlg, and its values are stored as it closes. While a page is shown, PageEvents runs its
 * events through hooks that read that page and run statements on the current interpreter. Result
 * windows, the debugger window and the MODIFY statement go here too; MODIFY changes the shown page
 * during an event, otherwise the stored page text.
 */
#include "wizard/pages/PageHost.h"

#include "platform/forms/Twips.h"
#include "platform/ide/IdeProject.h"
#include "platform/system/Clipboard.h"
#include "platform/modal/Modal.h"
#include "wizard/core/ScriptInterpreter.h"
#include "platform/text/ScriptValues.h"
#include "wizard/pages/PageLayout.h"
#include "wizard/pages/PageModify.h"
#include "wizard/pages/PageValues.h"
#include "wizard/pages/frmDlg.h"
#include "wizard/service/frmDebug.h"
#include "wizard/service/frmResult.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace orvane::pages {

namespace {
const QChar kC1(1), kC2(2);

// The page's answer as a number: a word that is no number (a page button's name) counts as Next.
qint64 PageAnswer(const QString &word)
{
    // "1" gives 1, while "btnHelp" or an empty word gives 2.
    qint64 answer = 2;
    return script::ToWhole(word, answer) ? answer : 2;
}
// The page's combo: the controls of the selected designer of the IDE project handed over, but for the kinds
// that hold no value to paste; a choice puts the control's name on the clipboard.
void FillDesignerCombo(QComboBox &combo, const QVariant &hostIde)
{
    const auto *project = qobject_cast<ide::IdeProject *>(hostIde.value<QObject *>());
    if (!project)
        return;
    // Class names are compared upper-cased between bars, so a name that only contains a skipped
    // one is still listed.
    const QString skipped = QStringLiteral("|LABEL|PICTUREBOX|IMAGE|MENU|LINE|FRAME|IMAGELIST|TOOLBAR|SLIDER|PROGRESSBAR|TIMER|DATA|OLE|SHAPE|VSCROLLBAR|HSCROLLBAR|");
    for (const ide::Control *c : project->controls(project->selected())) {
        const QString cls = ide::IdeProject::ClassName(c->cls);
        if (!skipped.contains(QLatin1Char('|') + cls.toUpper() + QLatin1Char('|')))
            combo.addItem(c->name + QStringLiteral(" (") + cls + QStringLiteral(" )"));
    }
    combo.setToolTip(QStringLiteral("Select item and it goes into ClipBoard"));
    combo.setVisible(combo.count() > 0);
    QObject::connect(&combo, &QComboBox::activated, &combo, [&combo](int index) {
        const QString line = combo.itemText(index);
        // The text "txtName (TextBox )" puts "txtName" on the clipboard; a line starting with a
        // blank puts nothing there.
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank >= 1) {
            sys::ClearClipboard();
            sys::SetClipboardText(line.left(blank));
        }
    });
}

} // namespace

PageHost::PageHost(double screenHeightTwips)
    : m_events(PageEvents::Hooks{
          [this]() -> std::optional<QString> {
              // With no page shown, the event snapshot stays empty.
              if (!m_shown)
                  return std::nullopt;
              return SavePageValues(m_shown->txtInfo, *m_shown, m_shown->boxArrayMap,
                                    [this](const QString &message) { warn(message); });
          },
          [this] { return m_shown ? m_shown->pageName : QString(); },
          [this](QString &statement) {
              if (ScriptInterpreter *run = interpreter())
                  run->RunStatements(statement);
          },
          [this](bool running) {
              if (ScriptInterpreter *run = interpreter())
                  run->InPageEvent = running;
          }})
    , m_screenHeight(screenHeightTwips)
{
    // A height of zero or less falls back to the primary screen's pixel height, or 768 pixels when
    // there is no screen, converted to twips.
    if (m_screenHeight <= 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        m_screenHeight = forms::PixelsToTwips(screen ? screen->geometry().height() : 768);
    }
}

PageHost::~PageHost() = default;

void PageHost::Attach(ScriptInterpreter &run)
{
    // A run started inside another (SCRIPTRUN() counts, records and names its pages on its own.
    if (!m_attached.isEmpty()) {
        m_outerRuns.append(m_run);
        m_run = PageRunState{};
    }
    m_attached.append(&run);
}

void PageHost::Detach(ScriptInterpreter &run)
{
    const qsizetype at = m_attached.lastIndexOf(&run);
    if (at < 0)
        return;
    m_attached.removeAt(at);
    // The outer state comes back only when the detached run was the newest and not the outermost;
    // detaching a run from the middle leaves the state alone.
    if (at > 0 && at == m_attached.size() && !m_outerRuns.isEmpty())
        m_run = m_outerRuns.takeLast();
}

void PageHost::warn(const QString &message)
{
    if (ScriptInterpreter *run = interpreter())
        run->ShowScriptError(message);
}

QString PageHost::ShowPage(const QString &pageText, bool noShow, bool showCall)
{
    if (!showCall)
        return showPage(pageText, noShow);
    QString text = pageText;
    if (text.left(5).toUpper() != QLatin1String("FORM{")) {
        // A named page of the script.
        const QString key = kC1 + text.chopped(std::min<qsizetype>(2, text.size())).toUpper() + kC1;
        const qsizetype at = m_run.formDictionary.indexOf(key);
        const qsizetype end = at < 0 ? -1 : m_run.formDictionary.indexOf(kC2, at + key.size());
        if (end < 0) {
            warn(QStringLiteral("Show function Error. Use Form{} script as parameter."));
            return QString();
        }
        text = m_run.formDictionary.mid(at + key.size(), end - at - key.size());
    }
    // A page call is a run of its own inside the current one: its counters start at 0 and the run's stay.
    PageRunState outer = m_run;
    // After the call, the store, the dictionary and the stop flag flow back out to the outer run,
    // while its counters and arrays are put back as they were.
    m_run.pagesDone = m_run.furthestPage = m_run.returnPage = 0;
    m_run.arrays = {};
    m_run.showCall = true;
    const QString word = showPage(text, noShow);
    outer.pageValueStore = m_run.pageValueStore;
    outer.formDictionary = m_run.formDictionary;
    outer.stop = m_run.stop;
    m_run = outer;
    return word;
}

QString PageHost::showPage(const QString &pageText, bool noShow)
{
    pages << (noShow ? QStringLiteral("NOSHOW:") : QStringLiteral("SHOW:")) + pageText;
    PageBuilder builder(m_run);
    builder.setDuplicateAnswer([](const QString &message) {
        return modal::MsgBox(message, modal::vbOKCancel) == modal::vbOK;
    });
    builder.setTextWidth(&frmDlg::TextWidth);
    builder.setBoldTextWidth(&frmDlg::BoldTextWidth);
    builder.setPicturePath([this](const QString &line) {
        ScriptInterpreter *run = interpreter();
        return run ? run->PicturePath(line) : QString();
    });
    // The page and the script share one variable directory: a page's CONST is the script's too, and a bare key
    // value finds the script's constants ({COMMON} values among them).
    if (ScriptInterpreter *run = interpreter())
        builder.setVariables(&run->VariableDirectory, [run](QString &dim) { run->DeclareVariables(dim); });
    const BuiltPage page = builder.build(pageText.split(QStringLiteral("\r\n")));
    // A stop answers "0"; a named page only defines a page and answers "2" without being counted.
    if (m_run.stop || page.named)
        return m_run.stop ? QStringLiteral("0") : QStringLiteral("2");
    const int number = ++m_run.pagesDone;
    m_run.furthestPage = std::max(m_run.furthestPage, number);
    // Pressing Back on page 4 sets returnPage to 3 and pagesDone to 0, so on the rerun pages 1 and
    // 2 answer "2" unseen and page 3 is shown again.
    if (number < m_run.returnPage)
        return QStringLiteral("2"); // passed over on the way back to the page before
    m_run.returnPage = 0;
    BuiltPage shown = page;
    if (!shown.previousGiven)
        shown.previousEnabled = number >= 2;
    const PageLayout layout = LayOutPage(page.pageRight, page.pageBottom, m_screenHeight);
    // m_lastPage is handed over before it is set, so the first page shown by this host gets false.
    auto dlg = std::make_unique<frmDlg>(shown, layout, m_lastPage);
    if (ScriptInterpreter *run = interpreter()) {
        dlg->scriptFile = run->CurrentScriptFile;
        FillDesignerCombo(*dlg->combo, run->HostIde);
    }
    m_lastPage = true;
    if (!m_run.showCall) {
        // Outside a page call, the values stored earlier under this page number are put back into
        // the window before it is shown.
        RestorePageValues(m_run.pageValueStore, number, *dlg);
        CutPageValues(m_run.pageValueStore, number);
    }
    QString word = QStringLiteral("2");
    if (!noShow) {
        // A page shown from an event of another page: that page's events go on once this one is gone.
        const QPointer<frmDlg> outer = m_shown;
        // The outer page is saved here and restored below, so a page opened from an event gives
        // the event routing back once it closes.
        m_shown = dlg.get();
        QObject::connect(dlg.get(), &frmDlg::FormEvent, dlg.get(), [this](const QString &name) { m_events.FormEvent(name); });
        modal::ShowModal(dlg.get());
        word = dlg->answer();
        m_shown = outer;
    }
    const qint64 answer = PageAnswer(word);
    m_last.clear();
    for (const QString &entry : page.controlList.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        m_last.insert(entry.mid(5), dlg->value(entry.mid(5)));
    // A page call records its values only when it closes with Next (or Finish).
    if (m_run.showCall ? answer == 2 : answer >= 1) {
        const std::optional<QString> entries = SavePageValues(dlg->txtInfo, *dlg, dlg->boxArrayMap,
                                                              [this](const QString &message) { warn(message); });
        if (entries)
            StorePageValues(m_run.pageValueStore, number, *entries);
    }
    if (!m_run.showCall && answer == 1) {
        // The runner reads the script again from its start; the pages before this one are passed over.
        m_run.returnPage = number - 1;
        m_run.pagesDone = 0;
    }
    return word;
}

void PageHost::ClosePage(const QString &word)
{
    // The base class records the close first; a shown page then closes with the word as its
    // answer.
    HeadlessHost::ClosePage(word);
    if (m_shown)
        m_shown->CloseDlg(word);
}

bool PageHost::PageValue(const QString &name, QString &value, int &listIndex, QString &listItem)
{
    // During an event, the lookup also gets the snapshot taken when the event began.
    return LookupPageValue(m_run.pageValueStore, name, value, listIndex, listItem,
                           m_events.InPageEvent() ? m_events.EventPageValues() : QString());
}

bool PageHost::ShowResult(const QString &text, bool listMode)
{
    results << (listMode ? QStringLiteral("LIST:") : QStringLiteral("TEXT:")) + text;
    frmResult window;
    window.NewWidth(listMode);
    return window.DisplayRes(text, QStringLiteral("Result of Execution..."), QStringLiteral("Result of Execution"), 0);
}

ScriptHost::TraceAnswer PageHost::ShowDebugger(const TraceView &view)
{
    traces << view;
    frmDebug window;
    window.MoveTwips(view.left, view.top);
    window.lstProg->addItems(view.lines);
    if (window.lstProg->count() > 0)
        window.lstProg->setCurrentRow(0);
    // Line breaks are turned into plain newlines for the text view.
    window.txtResult->setPlainText(QString(view.result).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    TraceAnswer answer;
    answer.button = window.Display();
    answer.currentLine = std::max(0, window.lstProg->currentRow());
    answer.watchText = window.txtEdit->text();
    answer.skipText = window.txtSkip->text();
    answer.left = window.LeftTwips();
    answer.top = window.TopTwips();
    return answer;
}

bool PageHost::IdeStatement(const QString &name, const QString &argument)
{
    if (name != QLatin1String("MODIFY"))
        return HeadlessHost::IdeStatement(name, argument);
    QString target, setting, error;
    bool done = false;
    if (!SplitModifyArgument(argument, target, setting)) {
        error = kModifySyntax;
    } else if (m_events.InPageEvent() && m_shown) {
        done = ModifyShownPage(*m_shown, target, setting, [this](const QString &line) {
            ScriptInterpreter *run = interpreter();
            return run ? run->PicturePath(line) : QString();
        }, error);
    } else {
        done = ModifyStoredPage(m_run.formDictionary, target, setting, error);
    }
    if (!done)
        warn(error);
    // The answer is false in every case; a failure shows up only through the warning.
    return false;
}

} // namespace orvane::pages
