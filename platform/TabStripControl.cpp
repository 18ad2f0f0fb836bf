/*
 * Lays tabs out in wrapping rows, then draws and selects them. TabLayout is a pure function from
 * tab widths to places. layoutTabs feeds it the caption widths, the strip's width and the
 * selection, stores the result in places_, and makes the strip one tab height per row. Every
 * change that can move a tab reruns layoutTabs: adding a tab, selecting one, a resize, or a font
 * or style change. Painting and hit testing read only places_.
 */
#include "platform/TabStripControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>
#include <numeric>

namespace scrivala {

namespace {

// Room beside and above a caption inside its tab, in pixels.
constexpr int kTabHPadding = 6;
constexpr int kTabVPadding = 3;

} // namespace

std::vector<TabPlace> TabLayout(const std::vector<int>& tabWidths, int stripWidth, int selected)
{
    // A width of 0 or less counts as 1, so the clamp and the wrap test below keep a positive
    // bound.
    stripWidth = std::max(stripWidth, 1);
    std::vector<std::vector<size_t>> rows;
    std::vector<TabPlace> places(tabWidths.size());
    int used = 0;
    for (size_t i = 0; i < tabWidths.size(); ++i) {
        places[i].width = std::clamp(tabWidths[i], 0, stripWidth);
        // A tab that would overflow the current row opens a new one. Widths 60, 50 and 40 in a
        // 100-pixel strip give the rows {0} and {1, 2}.
        if (rows.empty() || used + places[i].width > stripWidth) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += places[i].width;
    }

    const int rowCount = static_cast<int>(rows.size());
    // If no row holds `selected`, the last row counts as selected, and the turn below then maps
    // every row to itself.
    int selectedRow = rowCount - 1;
    for (int r = 0; r < rowCount; ++r) {
        const std::vector<size_t>& row = rows[static_cast<size_t>(r)];
        if (std::find(row.begin(), row.end(), static_cast<size_t>(selected)) != row.end())
            selectedRow = r;
    }

    for (int r = 0; r < rowCount; ++r) {
        const std::vector<size_t>& row = rows[static_cast<size_t>(r)];
        const int count = static_cast<int>(row.size());
        const int natural
            = std::accumulate(row.begin(), row.end(), 0, [&](int sum, size_t i) { return sum + places[i].width; });
        // A single row keeps its natural widths. In the example, row {0} gets a slack of 40 and
        // becomes 100 wide, and row {1, 2} gets 10 and becomes 55 and 45.
        const int slack = rowCount > 1 ? stripWidth - natural : 0;
        int left = 0;
        for (int k = 0; k < count; ++k) {
            TabPlace& place = places[row[static_cast<size_t>(k)]];
            // The first slack % count tabs get one pixel more, so a slack of 7 over 3 tabs adds 3,
            // 2 and 2.
            place.width += slack / count + (k < slack % count ? 1 : 0);
            place.left = left;
            // With 3 rows and the selection in row 0, rows 0, 1 and 2 go to 2, 0 and 1.
            place.row = (r - selectedRow - 1 + rowCount) % rowCount;
            left += place.width;
        }
    }
    return places;
}

TabStripControl::TabStripControl(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The strip starts one tab high, even with no tabs.
    resize(width(), TabHeight());
}

TabStripControl::~TabStripControl() = default;

int TabStripControl::addTab(const QString& caption)
{
    captions_.push_back(caption);
    // The first tab becomes current without emitting currentChanged.
    if (current_ < 0)
        current_ = 0;
    layoutTabs();
    return count() - 1;
}

QString TabStripControl::tabText(int index) const
{
    return index >= 0 && index < count() ? captions_[static_cast<size_t>(index)] : QString();
}

void TabStripControl::setCurrentIndex(int index)
{
    // The current index is rejected too, so currentChanged is emitted only on a real change.
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    // The layout is redone because selecting a tab in another row turns the rows.
    layoutTabs();
    emit currentChanged(index);
}

QRect TabStripControl::tabRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(places_.size()))
        return {};
    const TabPlace& place = places_[static_cast<size_t>(index)];
    return { place.left, place.row * TabHeight(), place.width, TabHeight() };
}

int TabStripControl::tabAt(QPoint point) const
{
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(point))
            return i;
    return -1;
}

int TabStripControl::RowCount() const
{
    int rows = 0;
    for (const TabPlace& place : places_)
        rows = std::max(rows, place.row + 1);
    return rows;
}

int TabStripControl::TabWidth(int index) const
{
    // A caption 50 pixels wide gives a tab 62 wide.
    return fontMetrics().horizontalAdvance(tabText(index)) + 2 * kTabHPadding;
}

int TabStripControl::TabHeight() const
{
    // A font 16 pixels high gives tabs 22 high.
    return fontMetrics().height() + 2 * kTabVPadding;
}

void TabStripControl::Width(int pixels)
{
    resize(pixels, height());
    layoutTabs();
}

QSize TabStripControl::sizeHint() const
{
    int width = 0;
    // The hint asks for every tab in a single row.
    for (int i = 0; i < count(); ++i)
        width += TabWidth(i);
    return { width, TabHeight() };
}

void TabStripControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font and style changes alter TabWidth and TabHeight, so the stored places would no longer
    // match.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        layoutTabs();
}

void TabStripControl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // From tab 0 this asks for -1, and from the last tab the step right asks for count;
        // setCurrentIndex ignores both.
        setCurrentIndex(current_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrentIndex(current_ + 1);
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(count() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TabStripControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press outside every tab gives -1, which selects nothing.
    setCurrentIndex(tabAt(event->position().toPoint()));
}

void TabStripControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    std::vector<int> order;
    for (int i = 0; i < count(); ++i)
        if (i != current_)
            order.push_back(i);
    // The selected tab is drawn last, over its neighbours' edges.
    if (current_ >= 0)
        order.push_back(current_);

    for (const int i : order) {
        const TabPlace& place = places_[static_cast<size_t>(i)];
        // Neighbours by index are neighbours in the row, because TabLayout makes each row a
        // consecutive run of tabs; this tells the style which ends of the row to round.
        const bool first = i == 0 || places_[static_cast<size_t>(i - 1)].row != place.row;
        const bool last = i == count() - 1 || places_[static_cast<size_t>(i + 1)].row != place.row;
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = tabRect(i);
        tab.shape = QTabBar::RoundedNorth;
        tab.position = first && last ? QStyleOptionTab::OnlyOneTab
            : first                  ? QStyleOptionTab::Beginning
            : last                   ? QStyleOptionTab::End
                                     : QStyleOptionTab::Middle;
        // Focus is shown only by the rectangle drawn below, on the current tab, so the focus flag
        // that initFrom gave every tab is cleared.
        tab.state &= ~QStyle::State_HasFocus;
        if (i == current_)
            tab.state |= QStyle::State_Selected;

        // A tab never paints over the row below it, and a caption wider than its
        // tab shows its beginning and is cut at the tab's right side.
        painter.save();
        painter.setClipRect(tab.rect);
        style()->drawControl(QStyle::CE_TabBarTabShape, &tab, &painter, this);
        const QRect text = tab.rect.adjusted(kTabHPadding, 0, -kTabHPadding, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        // A 100-wide tab leaves 88 pixels for text: a caption up to 88 wide is centred, and a
        // wider one starts at the left.
        const bool fits = fontMetrics().horizontalAdvance(tabText(i)) <= text.width();
        painter.drawText(text, (fits ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
            tabText(i));
        if (i == current_ && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = tab.rect.adjusted(3, 3, -3, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
        painter.restore();
    }
}

void TabStripControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

void TabStripControl::layoutTabs()
{
    std::vector<int> widths;
    for (int i = 0; i < count(); ++i)
        widths.push_back(TabWidth(i));
    // places_ gets one entry per caption, which paintEvent relies on when it indexes by tab
    // number.
    places_ = TabLayout(widths, width(), current_);
    const int height = std::max(RowCount(), 1) * TabHeight();
    // A resize can lead back here through resizeEvent; the comparison ends that second pass, which
    // finds the height already right.
    if (this->height() != height)
        resize(width(), height);
    update();
}

} // namespace scrivala
