/*
 * Builds a row of sunken plain-text labels inside the bar and keeps them placed. A change to a
 * panel's width or left, and each resize of the bar, calls arrange. It walks the panels in order:
 * each one takes its fixed left if one was set, or else the spot just after the panel before it,
 * and fills the bar's height less the margins. panel turns a 1-based index into a label, and every
 * accessor does nothing or returns an empty value when the index is out of range.
 */
#include "platform/StatusBarControl.h"

#include "platform/QtText8.h"

#include <QLabel>

#include <algorithm>

namespace scrivala {

namespace {

// Around the panels, and between two panels that follow each other.
constexpr int kMargin = 2;
constexpr int kSpacing = 2;

} // namespace

StatusBarControl::StatusBarControl(QWidget* parent, int panelCount, int panelWidth)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    for (int i = 0; i < panelCount; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->resize(panelWidth, label->height());
        label->setTextFormat(Qt::PlainText);
        panels_.push_back(label);
        // A new panel has no fixed left, so it follows the one before it.
        lefts_.emplace_back();
    }
    arrange();
}

QLabel* StatusBarControl::panel(int index) const
{
    if (index < 1 || index > PanelCount())
        return nullptr;
    return panels_[static_cast<std::size_t>(index - 1)];
}

std::string StatusBarControl::PanelText(int index) const
{
    const QLabel* label = panel(index);
    return label ? QtToText8(label->text()) : std::string();
}

void StatusBarControl::PanelText(int index, const std::string& text)
{
    if (QLabel* label = panel(index))
        label->setText(Text8ToQt(text));
}

std::string StatusBarControl::PanelToolTipText(int index) const
{
    const QLabel* label = panel(index);
    return label ? QtToText8(label->toolTip()) : std::string();
}

void StatusBarControl::PanelToolTipText(int index, const std::string& text)
{
    if (QLabel* label = panel(index))
        label->setToolTip(Text8ToQt(text));
}

int StatusBarControl::PanelLeft(int index) const
{
    const QLabel* label = panel(index);
    // This is where arrange put the label, which may differ from a left once given if that panel's
    // left was never fixed.
    return label ? label->x() : 0;
}

void StatusBarControl::PanelLeft(int index, int left)
{
    if (!panel(index))
        return;
    // No method of this class clears a fixed left once it is set, so this panel keeps its place
    // from now on.
    lefts_[static_cast<std::size_t>(index - 1)] = left;
    arrange();
}

int StatusBarControl::PanelWidth(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->width() : 0;
}

void StatusBarControl::PanelWidth(int index, int width)
{
    if (QLabel* label = panel(index)) {
        label->resize(std::max(width, 0), label->height());
        arrange();
    }
}

int StatusBarControl::PanelTextWidth(int index) const
{
    const QLabel* label = panel(index);
    if (!label)
        return 0;
    // A framed label without an indent of its own keeps half an "x" clear on
    // either side of its text, as the size it asks for shows.
    const int margin = label->margin();
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) - 2 * margin;
    // Say the label has indent -1, margin 0, a frame, and an "x" 7 pixels wide: the indent becomes
    // 7, and a 100-pixel contents rectangle leaves 93 for text.
    return label->contentsRect().width() - 2 * margin - std::max(indent, 0);
}

void StatusBarControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void StatusBarControl::arrange()
{
    // A bar 24 high gives panels 20 high; a bar shorter than both margins gives 0, not a negative
    // height.
    const int height = std::max(this->height() - 2 * kMargin, 0);
    int next = kMargin;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        // Two 100-wide panels with no fixed left go at 2 and 104. Fixing the first at 50 moves the
        // second to 152.
        const int left = lefts_[i].value_or(next);
        panels_[i]->setGeometry(left, kMargin, panels_[i]->width(), height);
        next = left + panels_[i]->width() + kSpacing;
    }
}

} // namespace scrivala
