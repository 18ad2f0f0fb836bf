#pragma once

#include <QWidget>

namespace scrivala {

class PictureBox;

// The current-item window, "Current": shows in picItem the large picture of the
// palette entry chosen last. One instance, reached through Forms::CurrentItem().
class frmCurrentItem : public QWidget {
    Q_OBJECT

public:
    frmCurrentItem();
    ~frmCurrentItem() override;

    PictureBox* picItem = nullptr;
};

} // namespace scrivala
