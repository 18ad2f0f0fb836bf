#pragma once

#include <QWidget>

#include <vector>

namespace scrivala {

// Where one tab of a strip goes: its row counted from the top, its left side
// and its width, in pixels.
struct TabPlace {
    int row = 0;
    int left = 0;
    int width = 0;

    bool operator==(const TabPlace&) const = default;
};

// Lays out tabs of the given widths in a strip `stripWidth` wide. The tabs fill
// a row from the left in their order while they fit and go on in the next row;
// a tab wider than the strip has a row of its own and is cut to the strip's
// width. In more than one row every row is stretched to the strip's width, and
// the rows turn so that the row of tab `selected` comes last, next to the page,
// the others keeping their order round the turn. A `selected` outside the tabs
// turns nothing.
std::vector<TabPlace> TabLayout(const std::vector<int>& tabWidths, int stripWidth, int selected);

// A strip of tabs that wraps into as many rows as its width asks for, as a
// tabbed panel with more captions than room shows them; its height follows the
// rows. One tab is selected at a time; the mouse and the arrow, Home and End
// keys select another, and the strip reports the new index.
class TabStripControl : public QWidget {
    Q_OBJECT

public:
    explicit TabStripControl(QWidget* parent = nullptr);
    ~TabStripControl() override;

    // Adds a tab at the end and returns its index, from 0. The first tab added
    // is selected.
    int addTab(const QString& caption);
    int count() const { return static_cast<int>(captions_.size()); }
    QString tabText(int index) const;

    int currentIndex() const { return current_; }
    // Selects tab `index`; any other number is ignored.
    void setCurrentIndex(int index);

    // The tab's place in the strip; an empty rectangle for any other number.
    QRect tabRect(int index) const;
    // The tab under `point`, -1 for none.
    int tabAt(QPoint point) const;
    int RowCount() const;

    // The width a tab takes in a row of its own: its caption in the strip's
    // font with room on both sides.
    int TabWidth(int index) const;
    int TabHeight() const;

    // Makes the strip `pixels` wide and lays its tabs out at once, also while it
    // is hidden; the height follows.
    void Width(int pixels);

    QSize sizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTabs();

    std::vector<QString> captions_;
    std::vector<TabPlace> places_;
    int current_ = -1;
};

} // namespace scrivala
