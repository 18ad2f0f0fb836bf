#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace scrivala {

// A status bar of text panels laid side by side from the left, each with its own
// text and tip. Panels are numbered from 1. Each panel follows the one before it
// unless it is given a place of its own, so that a panel can leave room for a
// control that lies over the bar.
class StatusBarControl : public QWidget {
    Q_OBJECT

public:
    StatusBarControl(QWidget* parent, int panelCount, int panelWidth);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    std::string PanelText(int index) const;
    void PanelText(int index, const std::string& text);
    std::string PanelToolTipText(int index) const;
    void PanelToolTipText(int index, const std::string& text);

    // In pixels, from the bar's left edge; the panels after it follow on.
    int PanelLeft(int index) const;
    void PanelLeft(int index, int left);
    // The outer width in pixels, frame included.
    int PanelWidth(int index) const;
    void PanelWidth(int index, int width);
    // The room a panel's text has: its width less the frame and the space the
    // panel keeps clear beside its text.
    int PanelTextWidth(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* panel(int index) const;
    void arrange();

    std::vector<QLabel*> panels_;
    std::vector<std::optional<int>> lefts_;
};

} // namespace scrivala
