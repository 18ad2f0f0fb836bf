#pragma once

#include "scene/INI.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace scrivala {

// The feedback window, "Feedback Submission": the user writes feedback, a bug
// report or a question (or asks for a version check) and sends it; the submission
// status window carries out the exchange with the feedback server. The name and
// e-mail boxes keep their text in "AppInfo.ini" as they are typed. One instance,
// reached through Forms::Feedback(); the Contact menu shows it and calls SetType
// with the entry's number. Unloading keeps the controls and their texts (a send
// still running reads them); the next load brings back the design state.
class frmFeedback : public QWidget {
    Q_OBJECT

public:
    frmFeedback();
    ~frmFeedback() override;

    bool IsLoaded() const { return loaded_; }
    // Runs Form_Load unless loaded.
    void Load();
    // Loads when needed and shows the window (modeless).
    void Show();
    void Unload();

    // Request kind 1 feedback, 2 bug report, 3 question, 4 version check; the
    // version check sends at once. Any other kind changes nothing.
    void SetType(int16_t Value);

    void Form_Load();
    void txtName_Change();
    void txtEMail_Change();
    void cmdSend_Click();
    void cmdCancel_Click();

    // The box texts as 8-bit text; the message with CR LF line ends.
    std::string MessageText() const;
    std::string ProgIDText() const;
    std::string NameText() const;
    std::string EMailText() const;

    // The type word of the request kind, empty until SetType ran.
    std::string strType;
    INI iniUser;

    QLabel* lblMain = nullptr;
    QPlainTextEdit* txtMain = nullptr;
    QWidget* fraProgID = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtProgID = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblEMail = nullptr;
    QLineEdit* txtEMail = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowDesignState();

    bool loaded_ = false;
};

} // namespace scrivala
