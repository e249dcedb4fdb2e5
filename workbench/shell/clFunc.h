// The workbench's text routines that tool controls and dialogs create, call once and drop: the built-in dialog
// scripts, menus and hot-key lists, and the web-page routines (tag check, page scan, list mark-up).
#pragma once
#include <QString>

#include <functional>

namespace RURereza {

class clFunc {
public:
    // Built-in text n (1 to 18); 16 is the next gallery picture. "" for any other number.
    QString ofScript(int n) const;
    // Tags opened and never closed, or closed and never opened, with their line numbers; a success text when none.
    QString CheckHtml(const QString &text) const;
    // HTML text as the rich list control's mark-up, indented and coloured; the text unchanged without closing tags.
    QString ofHtml(const QString &text) const;
    // Appends to ChooserListText what a page refers to; with isText false, source is a file and the pages it
    // refers to are scanned too.
    void GetHTMLFiles(const QString &source, bool isText, const QString &basePath) const;
};

// The next picture of the gallery list (GalleryIndexCopy): a random one the first time in a run, then the lines in
// turn. "" when the list has no picture.
QString NextGalleryPicture();

// Where the first pick's random number in [0, 1) comes from; tests set a fixed one. An empty source restores the
// clock-seeded generator.
void SetGalleryRandomSource(std::function<double()> source);

} // namespace RURereza
