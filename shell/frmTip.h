#pragma once

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

namespace scrivala {

class PictureBox;
class RandomSource;

// The tip-of-the-day window, "Tip of the Day", a window of its own beside the main
// window: one tip drawn at random from "TIPOFDAY.TXT" in the program folder, more
// on request, and the check box that turns the window off for later starts. When
// the user turned tips off it closes itself while it loads and is never seen.
class frmTip : public QWidget {
    Q_OBJECT

public:
    // random draws the tips (the program's shared source when null).
    explicit frmTip(RandomSource* random = nullptr);
    ~frmTip() override;

    bool IsLoaded() const { return loaded_; }
    // Runs Form_Load, from the design state of the controls, unless loaded; the
    // load step may unload the window again.
    void Load();
    // Loads when needed and shows the window, unless its load step closed it.
    void Show();
    void Unload();

    // Appends every line of the file to Tips and shows one of them at random;
    // false, with nothing changed, for an empty name or a file that does not
    // exist or cannot be read.
    bool LoadTips(const std::string& sFile);
    // Shows tip CurrentTip; with no tips at all the label keeps what it shows.
    void DisplayCurrentTip();

    void Form_Load();
    void cmdNextTip_Click();
    void cmdOK_Click();
    void chkLoadTipsAtStartup_Click();

    // The tips in file order, and the 1-based position of the one shown.
    std::vector<std::string> Tips;
    int32_t CurrentTip = 0;

    PictureBox* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRandomTip();

    RandomSource& random_;
    bool loaded_ = false;
};

inline constexpr const char* kTipFileName = "TIPOFDAY.TXT";

// The per-user value "Show Tips at Startup" as on or off. Only a stored whole
// number 0 is off; any other whole number, and text that is no whole number, is
// on; `absent` is what no stored value at all means.
bool ShowTipsSetting(bool absent);
void SaveShowTipsSetting(bool on);

// Whether the tip window opens at start: ShowTipsSetting with tips on when
// nothing is stored yet.
bool TipsAtStartup();

} // namespace scrivala
