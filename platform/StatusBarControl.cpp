#include "platform/StatusBarControl.h"

#include <QHBoxLayout>
#include <QLabel>

namespace scrivala {

StatusBarControl::StatusBarControl(QWidget* parent, int panelCount, int panelWidth)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (int i = 0; i < panelCount; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(panelWidth);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
        panels_.push_back(label);
    }
    layout->addStretch();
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
    return label ? label->text().toLocal8Bit().toStdString() : std::string();
}

void StatusBarControl::PanelText(int index, const std::string& text)
{
    if (QLabel* label = panel(index))
        label->setText(QString::fromLocal8Bit(text.c_str()));
}

std::string StatusBarControl::PanelToolTipText(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->toolTip().toLocal8Bit().toStdString() : std::string();
}

void StatusBarControl::PanelToolTipText(int index, const std::string& text)
{
    if (QLabel* label = panel(index))
        label->setToolTip(QString::fromLocal8Bit(text.c_str()));
}

} // namespace scrivala
