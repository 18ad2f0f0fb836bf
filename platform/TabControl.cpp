/*
 * Pairs a TabStripControl along the top with a QStackedWidget of pages framed below it, and the
 * two share indexes, so pages must come through addTab. The strip holds the selection: its
 * currentChanged switches the page and is emitted again here. layoutPages gives the strip the
 * panel's width and places the pages under it. It runs at construction, on each resize of the
 * panel and on each resize of the strip, whose height grows with its rows.
 */
#include "platform/TabControl.h"

#include "platform/TabStripControl.h"

#include <QEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>

namespace scrivala {

namespace {

// The frame round the pages, in pixels.
constexpr int kPageFrame = 2;

} // namespace

TabControl::TabControl(QWidget* parent)
    : QWidget(parent)
    , strip_(new TabStripControl(this))
    , pages_(new QStackedWidget(this))
{
    strip_->installEventFilter(this);
    connect(strip_, &TabStripControl::currentChanged, this, [this](int index) {
        pages_->setCurrentIndex(index);
        emit currentChanged(index);
    });
    layoutPages();
}

TabControl::~TabControl() = default;

int TabControl::addTab(QWidget* page, const QString& caption)
{
    pages_->addWidget(page);
    return strip_->addTab(caption);
}

int TabControl::count() const
{
    return strip_->count();
}

QString TabControl::tabText(int index) const
{
    return strip_->tabText(index);
}

QWidget* TabControl::widget(int index) const
{
    return pages_->widget(index);
}

int TabControl::currentIndex() const
{
    return strip_->currentIndex();
}

void TabControl::setCurrentIndex(int index)
{
    strip_->setCurrentIndex(index);
}

void TabControl::setCurrentWidget(QWidget* page)
{
    // A page not in the stack gives -1, which the strip ignores.
    strip_->setCurrentIndex(pages_->indexOf(page));
}

QRect TabControl::pageRect() const
{
    // A 300x200 panel with a 30-pixel strip puts the pages at (2, 32), sized 296x166.
    return rect().adjusted(kPageFrame, strip_->height() + kPageFrame, -kPageFrame, -kPageFrame);
}

// The strip's height follows its rows, which follow its width and font.
bool TabControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == strip_ && event->type() == QEvent::Resize)
        layoutPages();
    return QWidget::eventFilter(watched, event);
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts under the strip, so it moves down as the strip gains rows.
    frame.rect = rect().adjusted(0, strip_->height(), 0, 0);
    frame.lineWidth = kPageFrame;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

void TabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void TabControl::layoutPages()
{
    // Width is used rather than resize so that the strip's rows and height are already current,
    // even while hidden, when pageRect reads them.
    if (strip_->width() != width())
        strip_->Width(width());
    pages_->setGeometry(pageRect());
    update();
}

} // namespace scrivala
