// The workbook's cell formats (styles part): a cell format derived from another with a font colour, a fill colour
// or bold changed. Equal formats are shared, so colouring thousands of rows adds one format, not thousands.
#pragma once
#include "platform/office/XmlTree.h"

#include <QHash>
#include <optional>

namespace office {

// Colour numbers are those of the 56-colour palette (1 black, 2 white, 3 red …); 0 or less means automatic
// (font) or none (fill).
struct CellFormat {
    std::optional<int> fontColor;
    std::optional<int> fillColor;
    std::optional<bool> bold;
    bool isEmpty() const { return !fontColor && !fillColor && !bold; }
};

class Styles {
public:
    void setRoot(XmlNode root);
    const XmlNode &root() const { return styles; }
    // The format index of base with f applied.
    int derive(int base, const CellFormat &f);
    // Updates the counts before the part is written.
    void finish();

private:
    int intern(XmlNode &list, const QString &item, XmlNode node, QHash<QString, int> &index);
    XmlNode &list(const QString &name);

    XmlNode styles;
    QHash<QString, int> fonts, fills, xfs;
    QHash<QString, int> memo;
};

} // namespace office
