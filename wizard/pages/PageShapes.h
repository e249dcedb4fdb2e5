// Decoration of a page: images ("Image", "Picture"), frames ("Frame") and shapes ("Shape"). None carries a
// value. Each starts 600 by 300 twips at the running position; HEIGHT= and LEN= (else WIDTH=) size it when
// numeric. An image stretches its picture (a file that does not load leaves it empty) and takes no colour or
// bold key: such a line stays hidden. A frame holds the option buttons whose FRAME= names it. A shape is
// filled solid in COLOR= or BACKCOLOR= (black by default), drawn as SHAPE= says (0 rectangle, 1 square,
// 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square), its outline 2 wide with BOLD=T.
#pragma once
#include "wizard/pages/PageBuilder.h"

#include <QWidget>

namespace orvane::pages {

void BuildImage(PageLine &line);
void BuildFrame(PageLine &line);
void BuildShape(PageLine &line);

inline constexpr int kShapeKinds = 6;

class PageShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Shape READ Shape WRITE Shape)
public:
    explicit PageShape(const PageControl &control, QWidget *parent = nullptr);

    // The outline kind: 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
    int Shape() const { return m_outline; }
    void Shape(int kind)
    {
        m_outline = kind;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    int m_outline;
    int m_border;
};

} // namespace orvane::pages
