#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace scrivala {

class PictureBox;

// The tip-of-the-day window, "Tip of the Day", a window of its own beside the main
// window. When the user turned tips off it closes itself while it loads and is
// never seen.
class frmTip : public QWidget {
    Q_OBJECT

public:
    frmTip();
    ~frmTip() override;

    bool IsLoaded() const { return loaded_; }
    // Runs Form_Load unless loaded; the load step may unload the window again.
    void Load();
    // Loads when needed and shows the window, unless its load step closed it.
    void Show();
    void Unload();

    void Form_Load();
    void cmdOK_Click();

    PictureBox* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool loaded_ = false;
};

// Whether the per-user value "Show Tips at Startup" lets the tip window open:
// only a stored whole number 0 keeps it closed; no value, or text that is no
// whole number, leaves tips on.
bool TipsAtStartup();

} // namespace scrivala
