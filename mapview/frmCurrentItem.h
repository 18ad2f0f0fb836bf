#pragma once

#include <QWidget>

namespace scrivala {

class PictureBox;

// The current-item window, "Current": shows in picItem the large picture of the
// palette entry chosen last, which the palettes put there. One instance, reached
// through Forms::CurrentItem(). Closing it unloads it and its picture goes; the
// next reference loads it again, empty until the next palette click.
class frmCurrentItem : public QWidget {
    Q_OBJECT

public:
    frmCurrentItem();
    ~frmCurrentItem() override;

    bool IsLoaded() const { return loaded_; }
    // Gives picItem its design state, without a picture, unless loaded.
    void Load();
    // Loads when needed and shows the window modeless.
    void Show();
    // What closing the window does: Form_Unload, then the window is hidden and unloaded.
    void Unload();

    void Form_Unload();

    PictureBox* picItem = nullptr;

signals:
    // The window is being unloaded: the main window's Show tick for it no longer holds.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool loaded_ = false;
};

} // namespace scrivala
