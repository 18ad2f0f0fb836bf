#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;

namespace scrivala {

// A status bar of text panels laid side by side from the left, each with its own
// text and tip. Panels are numbered from 1.
class StatusBarControl : public QWidget {
    Q_OBJECT

public:
    StatusBarControl(QWidget* parent, int panelCount, int panelWidth);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    std::string PanelText(int index) const;
    void PanelText(int index, const std::string& text);
    std::string PanelToolTipText(int index) const;
    void PanelToolTipText(int index, const std::string& text);

private:
    QLabel* panel(int index) const;

    std::vector<QLabel*> panels_;
};

} // namespace scrivala
